/*
 * Follows a temporary file through a real folder: what is written at its path either takes the
 * target's place through move_to or disappears when the object's scope ends. The fixture gives
 * each test a fresh folder, and the inner braces matter, because the checks after them must see
 * the disk once the destructor has run.
 */
#include "platform/temporary_file.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace parvela::platform {
namespace {

namespace fs = std::filesystem;

class TemporaryFileTest : public ::testing::Test {
 protected:
  fs::path file(const char* utf8_name) const { return folder_.path() / utf8_path(utf8_name); }

 private:
  testing::TempFolder folder_;
};

TEST_F(TemporaryFileTest, ReplacesAnExistingFileOnceWhole) {
  // Windows renames onto an existing name only when asked to replace it.
  const fs::path target = file("03.15[강남역]briefing.txt");
  testing::write_file(target, "이전 내용");
  {
    TemporaryFile temporary(file("03.15[강남역]briefing.txt.part"));
    testing::write_file(temporary.path(), "새 내용");
    ASSERT_EQ(temporary.move_to(target), std::error_code());
    // A successful move leaves nothing at the temporary path, and the read after the scope shows
    // that the destructor left the target alone.
    EXPECT_FALSE(fs::exists(temporary.path()));
  }
  EXPECT_EQ(testing::read_existing_file(target), "새 내용");
}

TEST_F(TemporaryFileTest, IsRemovedWhenItWasNotMoved) {
  const fs::path part = file("설치.exe.part");
  {
    const TemporaryFile temporary(part);
    testing::write_file(temporary.path(), "일부");
  }
  EXPECT_FALSE(fs::exists(part));
}

TEST_F(TemporaryFileTest, AFailedMoveLeavesTheTargetAndRemovesTheFileLater) {
  // A folder of that name, with a file in it, cannot be replaced by a file.
  const fs::path target = file("목록");
  fs::create_directory(target);
  testing::write_file(target / "안.txt", "그대로");
  const fs::path part = file("목록.part");
  {
    TemporaryFile temporary(part);
    testing::write_file(temporary.path(), "새 내용");
    // The failed move reports its error but keeps the part file with its content; the end of the
    // scope removes it.
    EXPECT_NE(temporary.move_to(target), std::error_code());
    EXPECT_EQ(testing::read_existing_file(part), "새 내용");
  }
  EXPECT_FALSE(fs::exists(part));
  EXPECT_EQ(testing::read_existing_file(target / "안.txt"), "그대로");
}

}  // namespace
}  // namespace parvela::platform
