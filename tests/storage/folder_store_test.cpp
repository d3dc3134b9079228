// A folder laid out as the bucket, read through the object-store interface.
#include "storage/folder_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/platform.h"
#include "storage/bucket_file.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace parvela::storage {
namespace {

// Lays out a temporary folder as if it were the bucket and checks that a FolderStore on it lists,
// reads, writes, downloads and deletes keys as files. The constructor fills the folder before a
// test body runs, so the tests start from the same four entries and may change them freely. The
// later tests turn to refused keys, to read_bucket_file with this store behind it, and to keys
// that name something other than a regular file.
class FolderStoreTest : public ::testing::Test {
 protected:
  FolderStoreTest() {
    write("a.csv", "소재지,월세\n역삼동,100\n");
    write("new/(nam)new12.01.xlsx", "not a workbook");
    write("update/데모부동산/12.01[강남역 #1]briefing.txt", "brief");
    // No file lies in this folder, so only a marker key ending in a slash can show it in a
    // listing.
    std::filesystem::create_directories(data_.path() / "update" / "빈회사");
  }

  void write(const std::string& key, const std::string& bytes) {
    const std::filesystem::path file = data_.path() / platform::utf8_path(key);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  testing::TempFolder data_;
  testing::TempFolder elsewhere_;
  // Members are built in the order they are declared, so data_ must stay above store_, which takes
  // its path.
  FolderStore store_{data_.path()};
};

using Keys = std::vector<std::string>;

TEST_F(FolderStoreTest, ListsFilesAndFolderMarkersInByteOrder) {
  // Bytes decide the order: 데 begins EB 8D and 빈 begins EB B9, so 데모부동산 comes first, and a marker
  // precedes the longer keys that start with it.
  EXPECT_EQ(store_.list_keys("update/"), (Keys{"update/", "update/데모부동산/",
                                               "update/데모부동산/12.01[강남역 #1]briefing.txt", "update/빈회사/"}));
  EXPECT_EQ(store_.list_keys("new/"), (Keys{"new/", "new/(nam)new12.01.xlsx"}));
  EXPECT_EQ(store_.list_keys("none/"), Keys{});
}

TEST_F(FolderStoreTest, ReadsWritesAndDeletesKeysAsFiles) {
  EXPECT_EQ(store_.get_object("update/데모부동산/12.01[강남역 #1]briefing.txt"), "brief");
  EXPECT_THROW(store_.get_object("update/데모부동산/none.txt"), NoSuchKey);
  store_.put_object("update/새회사/a.txt", "a");
  EXPECT_EQ(store_.get_object("update/새회사/a.txt"), "a");
  const std::filesystem::path local = elsewhere_.path() / "a.txt";
  store_.download_file("update/새회사/a.txt", local, elsewhere_.path());
  EXPECT_EQ(testing::read_file(local), "a");
  store_.delete_object("update/새회사/a.txt");
  // The second delete meets a key that is already gone and must pass without an error.
  store_.delete_object("update/새회사/a.txt");
  // Deleting the last file leaves its folder behind, so the marker is still listed.
  EXPECT_EQ(store_.list_keys("update/새회사/"), Keys{"update/새회사/"});
}

TEST_F(FolderStoreTest, RefusesKeysThatLeadOutOfTheFolder) {
  for (const char* key : {"../a.csv", "update/../../a.csv", "/etc/passwd", "update//a", "update/./a", "a\\..\\b", ""}) {
    EXPECT_THROW(store_.get_object(key), StorageError) << key;
    EXPECT_THROW(store_.put_object(key, "x"), StorageError) << key;
  }
}

TEST_F(FolderStoreTest, ReadBucketFileTakesTheSameStepsAsOnTheStore) {
  std::ostringstream console;
  EXPECT_EQ(read_bucket_file(store_, "a.csv", console).row_count(), 1u);
  EXPECT_EQ(read_bucket_file(store_, "b.csv", console).column_count(), 0u);
  EXPECT_EQ(read_bucket_file(store_, "new/(nam)new12.01.xlsx", console).column_count(), 0u);
  const std::string lines = console.str();
  // Reading a.csv succeeds and prints nothing, so the output starts with the line for b.csv.
  EXPECT_TRUE(lines.starts_with("File not found: b.csv\nError reading file new/(nam)new12.01.xlsx: ")) << lines;
}

// A key naming a folder, or a FIFO (which would wait for a writer if it
// were opened), is no file to read: said so, and not taken for a missing key.
TEST_F(FolderStoreTest, AKeyThatIsNoRegularFileIsSaidToBeNone) {
  std::filesystem::create_directories(data_.path() / "gangnam(light).csv.gz");
  Keys keys{"gangnam(light).csv.gz"};
#ifndef _WIN32
  ASSERT_EQ(mkfifo((data_.path() / "gangbuk(light).csv.gz").c_str(), 0600), 0);
  keys.push_back("gangbuk(light).csv.gz");
#endif
  for (const std::string& key : keys) {
    const std::string path = platform::path_utf8(data_.path() / platform::utf8_path(key));
    for (const auto& read : std::vector<std::function<void()>>{
             [&] { store_.get_object(key); },
             [&] { store_.download_file(key, elsewhere_.path() / "x", elsewhere_.path()); }}) {
      try {
        read();
        ADD_FAILURE() << key << " was read";
      } catch (const NoSuchKey&) {
        // The handlers are tried from the top, so a missing key is caught here before the general
        // StorageError handler can take it.
        ADD_FAILURE() << key << " was taken for a missing key";
      } catch (const StorageError& error) {
        EXPECT_EQ(std::string(error.what()), path + " is not a regular file");
      }
    }
    std::ostringstream console;
    EXPECT_EQ(read_bucket_file(store_, key, console).column_count(), 0u);
    EXPECT_EQ(console.str(), "Error reading file " + key + ": " + path + " is not a regular file\n");
  }
}

}  // namespace
}  // namespace parvela::storage
