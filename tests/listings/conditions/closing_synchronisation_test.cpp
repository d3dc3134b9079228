/*
 * Runs the closing synchronisation on a real temporary folder and an in-memory store, and checks
 * the printed lines, the stored objects and the files left behind. A file directly in the update
 * folder is uploaded under a key made of update/, the company and the file name, and is deleted
 * locally once that has worked. Deletions start after the last upload. A failed upload keeps its
 * file, which the next closing tries again.
 */
#include "listings/conditions/closing_synchronisation.h"

#include <gtest/gtest.h>

#include <sstream>

#include "condition_fixture.h"
#include "platform/platform.h"
#include "support/test_files.h"

namespace parvela::listings {
namespace {

namespace fs = std::filesystem;
using parvela::testing::write_file;
using testing::ConditionTest;
using testing::MemoryStore;
using testing::names_in;

class ClosingSynchronisationTest : public ConditionTest {
 protected:
  std::string close() {
    std::ostringstream console;
    closing_synchronisation(folders.update_folder, folders.company, store, console);
    return console.str();
  }
};

TEST_F(ClosingSynchronisationTest, AnEmptyOrMissingFolderPrintsOnlyTheLastLine) {
  EXPECT_EQ(close(), "All files have been processed\n");
  // A missing folder must count as an empty one, not raise an error from the directory walk.
  fs::remove(folders.update_folder);
  EXPECT_EQ(close(), "All files have been processed\n");
  EXPECT_TRUE(store.calls.empty());
}

TEST_F(ClosingSynchronisationTest, UploadsAndDeletesEveryFileAndLeavesSubfoldersAlone) {
  write_file(folders.update_folder / platform::utf8_path("역삼.txt"), "소재지\t지번\t해당층\n");
  write_file(folders.update_folder / "b.txt", "\n");
  fs::create_directories(folders.update_folder / "sub");
  write_file(folders.update_folder / "sub" / "inner.txt", "x");

  const std::string printed = close();
  for (const char* line : {"Uploaded 역삼.txt to S3\n", "Uploaded b.txt to S3\n", "Deleted local file: 역삼.txt\n",
                           "Deleted local file: b.txt\n"})
    EXPECT_NE(printed.find(line), std::string::npos) << line;
  // The subfolder's file is named as skipped, and only there.
  const std::string skipped = "Skipped " + platform::path_utf8(fs::path("sub") / "inner.txt") +
                              ": it lies in a subfolder of the update folder\nAll files have been processed\n";
  // The order of a directory walk is not specified, so either file may be deleted last; the
  // skipped line must follow in both cases.
  EXPECT_TRUE(printed.ends_with("Deleted local file: b.txt\n" + skipped) ||
              printed.ends_with("Deleted local file: 역삼.txt\n" + skipped))
      << printed;
  // The last upload line comes before the first deletion line, so no file is deleted while another
  // still waits for its upload.
  EXPECT_LT(printed.rfind("Uploaded"), printed.find("Deleted"));
  EXPECT_EQ(printed.substr(0, printed.find("Skipped ")).find("sub"), std::string::npos) << printed;
  EXPECT_EQ(store.objects, (std::map<std::string, std::string>{{"update/회사A/b.txt", "\n"},
                                                               {"update/회사A/역삼.txt", "소재지\t지번\t해당층\n"}}));
  EXPECT_EQ(names_in(folders.update_folder), (std::vector<std::string>{"sub"}));
  EXPECT_EQ(names_in(folders.update_folder / "sub"), (std::vector<std::string>{"inner.txt"}));
}

TEST_F(ClosingSynchronisationTest, AFileWhoseUploadFailedIsKeptForTheNextClosing) {
  write_file(folders.update_folder / "kept.txt", "grown");
  write_file(folders.update_folder / "gone.txt", "saved");
  store.failure = MemoryStore::Failure::reported_by_store;  // a refusal counts as a failure too
  // Just this key fails, so the same run also shows that one failure does not stop the other
  // file's upload and deletion.
  store.failing_key = "update/회사A/kept.txt";

  const std::string printed = close();
  EXPECT_NE(printed.find("Error uploading kept.txt to S3: AccessDenied: Access Denied\n"), std::string::npos);
  EXPECT_NE(printed.find("Kept kept.txt in the update folder, since it was not uploaded\n"), std::string::npos);
  EXPECT_NE(printed.find("Deleted local file: gone.txt\n"), std::string::npos);
  EXPECT_EQ(printed.find("Deleted local file: kept.txt"), std::string::npos);
  EXPECT_EQ(names_in(folders.update_folder), (std::vector<std::string>{"kept.txt"}));

  store.failure = MemoryStore::Failure::none;
  // gone.txt was deleted by the first closing, so one file is left and the whole output can be
  // compared without regard to order.
  EXPECT_EQ(close(), "Uploaded kept.txt to S3\nDeleted local file: kept.txt\nAll files have been processed\n");
  EXPECT_EQ(store.objects["update/회사A/kept.txt"], "grown");
  EXPECT_TRUE(names_in(folders.update_folder).empty());
}

}  // namespace
}  // namespace parvela::listings
