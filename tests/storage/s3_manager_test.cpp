// The storage manager against the local S3 server: construction and the
// access record, reading data files, listing both sides and synchronising.
#include "storage/s3_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/host.h"
#include "support/local_s3.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace parvela::storage {
namespace {

using testing::LocalS3Server;
using testing::read_file;
using testing::TempFolder;

// Drives S3Manager from construction to synchronising, with a local S3 server as the bucket and a
// temporary folder as the home. The tests seed the bucket with put and the update folder with
// put_local, run the manager, and then compare returned lists, files on disk and the lines written
// to the console. That console is shared by the managers of one test, so clear_console separates
// one operation from the next. Listing failures and failed downloads are expected as console
// lines, while missing credentials are expected as exceptions.
constexpr char company[] = "데모부동산";
constexpr char prefix[] = "update/데모부동산/";
constexpr char condition_name[] = "12.01[강남역 #1]100~300만원30~50평-99~99층3`200briefing.txt";

class S3ManagerTest : public ::testing::Test {
 protected:
  S3ManagerTest() {
    // The keys are left out of store_ on purpose of the tests: the manager gets them from the
    // StoreUser, and put sets its own on a copy.
    store_.endpoint = server_.endpoint();
    store_.bucket = server_.bucket();
    store_.connect_timeout = std::chrono::seconds(5);
    store_.data_timeout = std::chrono::seconds(5);
    store_.retry.pause = [](std::chrono::milliseconds) {};
  }

  StoreUser user(const std::string& access_key = LocalS3Server::access_key) const {
    return {"kim", company, access_key, secret_};
  }

  // The resolver is a parameter so that the address in the access record's name is a known one,
  // with no lookup of the real host.
  S3Manager manager(const StoreUser& user, HostResolver resolve = fixed_address) {
    return S3Manager(user, store_, console_, home_.path(), std::move(resolve));
  }
  S3Manager manager() { return manager(user()); }

  // Seeds the bucket directly, past the manager.
  void put(const std::string& key, const std::string& bytes = "x") {
    S3Settings settings = store_;
    settings.access_key = LocalS3Server::access_key;
    settings.secret_key = LocalS3Server::secret_key;
    S3Client(settings).put_object(key, bytes);
  }

  void put_local(const std::string& name, const std::string& bytes) {
    // Some tests put local files before a manager exists to make the folder; create_directories
    // does nothing if it is already there.
    std::filesystem::create_directories(update_folder());
    std::ofstream(update_folder() / platform::utf8_path(name), std::ios::binary) << bytes;
  }

  std::filesystem::path update_folder() const { return home_.path() / "update"; }

  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::istringstream text(console_.str());
    for (std::string line; std::getline(text, line);) result.push_back(line);
    return result;
  }

  // Clears the console, so that a test sees the lines of one operation.
  void clear_console() { console_.str(""); }

  static std::string fixed_address(const std::string&) { return "192.0.2.7"; }

  LocalS3Server server_;
  TempFolder home_;
  S3Settings store_;
  std::ostringstream console_;
  // A distinctive text, so that searching the console for it cannot match by chance.
  const std::string secret_ = "Secret/Value+Of-Kim";
};

using Lines = std::vector<std::string>;

TEST_F(S3ManagerTest, ConstructionMakesTheUpdateFolderAndStoresAnEmptyAccessRecord) {
  // The marker file exists before construction here, and its contents must still be there
  // afterwards.
  std::ofstream(home_.path() / "access.txt") << "the user's own notes";
  const S3Manager storage = manager();
  EXPECT_TRUE(std::filesystem::is_directory(update_folder()));
  EXPECT_EQ(storage.update_folder(), update_folder());
  EXPECT_EQ(storage.bucket_name(), server_.bucket());
  EXPECT_EQ(lines(), Lines{});

  const std::vector<std::string> records = storage.s3().list_keys("access/");
  ASSERT_EQ(records.size(), 1u);
  // The name is built from the user's ID, the date and time, and the resolved address. The time is
  // written with dashes, and only its digits are left open since the clock decides them.
  EXPECT_TRUE(
      std::regex_match(records[0], std::regex(R"(access/kim-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d-192\.0\.2\.7\.txt)")))
      << records[0];
  // The record holds no bytes; what it tells is in its key.
  EXPECT_EQ(storage.s3().get_object(records[0]), "");
  EXPECT_EQ(read_file(home_.path() / "access.txt"), "the user's own notes");
}

TEST_F(S3ManagerTest, AMissingAccessMarkerIsCreatedEmpty) {
  // The manager is a temporary that is gone after this statement, yet the marker it made must
  // remain on disk.
  manager();
  EXPECT_TRUE(std::filesystem::exists(home_.path() / "access.txt"));
  EXPECT_EQ(read_file(home_.path() / "access.txt"), "");
}

TEST_F(S3ManagerTest, AnUnresolvableHostNameStillStartsWithoutAnAccessRecord) {
  // This resolver goes through the platform's real lookup. Names under ".invalid" are reserved and
  // do not resolve, so the failure does not depend on the network.
  const S3Manager storage =
      manager(user(), [](const std::string&) { return platform::ipv4_address_of("parvela-no-such-host.invalid"); });
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_TRUE(lines()[0].starts_with("Failed to upload access log: Could not resolve parvela-no-such-host.invalid"))
      << lines()[0];
  EXPECT_TRUE(storage.s3().list_keys("access/").empty());
}

TEST_F(S3ManagerTest, ARecordWithoutKeysFailsConstruction) {
  StoreUser without_secret = user();
  // The access key is still set here, so one missing half is enough to fail; the second case below
  // lacks both.
  without_secret.secret_key.reset();
  EXPECT_THROW(manager(without_secret), StorageError);
  EXPECT_THROW(manager(StoreUser{"kim", company, std::nullopt, std::nullopt}), StorageError);
}

// Without an ID there is no access record, without a company no company
// folder: each says so in its own line, and the run goes on.
TEST_F(S3ManagerTest, ARecordWithoutIdOrCompanyStillBuildsTheManager) {
  put(std::string(prefix) + "a.txt");
  StoreUser without_id = user();
  without_id.id.reset();
  const S3Manager anonymous = manager(without_id);
  EXPECT_EQ(lines(), Lines{"Failed to upload access log: The user record has no \"ID\""});
  EXPECT_TRUE(anonymous.s3().list_keys("access/").empty());
  // The company is still known, so listing its folder works although the access record failed.
  EXPECT_EQ(anonymous.list_s3_files(), Lines{"a.txt"});

  clear_console();
  StoreUser without_company = user();
  without_company.company.reset();
  const S3Manager companyless = manager(without_company);
  // The failed listing counts as an empty one, and the update folder is empty too, so the sync
  // finds both sides equal and prints its usual line after the error.
  companyless.sync_files();
  EXPECT_EQ(lines(),
            (Lines{"Error listing S3 files: The user record has no \"COMPANY\"", "Files are already synced."}));
}

TEST_F(S3ManagerTest, TheFolderMarkerIsDroppedAndNoOtherName) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) put(std::string(prefix) + name);
  const S3Manager storage = manager();
  EXPECT_EQ(storage.list_s3_files(), (Lines{"a.txt", "b.txt", "c.txt"}));  // no marker: nothing to drop
  // The marker's key is the prefix itself, which leaves an empty name once the prefix is taken
  // off.
  put(prefix, "");
  EXPECT_EQ(storage.list_s3_files(), (Lines{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(lines(), Lines{});
}

TEST_F(S3ManagerTest, AFolderOfOneKeyListsWithoutTheNoFilesLine) {
  put(prefix, "");
  const S3Manager storage = manager();
  // The bucket does hold a key under the prefix, so the list is empty but the line "No files found
  // in S3." must not appear.
  EXPECT_EQ(storage.list_s3_files(), Lines{});
  put(std::string(prefix) + "only.txt");
  // A key of another company, which must stay out of the list although it also lies under
  // "update/".
  put(std::string("update/다른회사/other.txt"));
  EXPECT_EQ(storage.list_s3_files(), Lines{"only.txt"});
  EXPECT_EQ(lines(), Lines{});
}

TEST_F(S3ManagerTest, BothSidesEmptyAreAlreadySynced) {
  manager().sync_files();
  EXPECT_EQ(lines(), (Lines{"No files found in S3.", "Files are already synced."}));
}

TEST_F(S3ManagerTest, AFailedListingWithLocalFilesDownloadsNothing) {
  // With a local file the two sides differ, so the last line is "No new files to download." and
  // not the one for synced sides.
  put_local("mine.txt", "local");
  manager(user("NOT-A-KEY")).sync_files();
  const Lines seen = lines();
  // The first line comes from the constructor, the other two from sync_files, which carries on
  // after its listing failed.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].starts_with("Failed to upload access log: InvalidAccessKeyId: ")) << seen[0];
  EXPECT_EQ(seen[1],
            "Error listing S3 files: InvalidAccessKeyId: The AWS Access Key Id you provided does not exist in our "
            "records.");
  EXPECT_EQ(seen[2], "No new files to download.");
  EXPECT_EQ(console_.str().find(secret_), std::string::npos);
}

TEST_F(S3ManagerTest, SyncDownloadsOnlyMissingNamesInListingOrderAndLeavesOthersAlone) {
  put(prefix, "");
  // The same name gets different contents on the two sides, which shows that names alone decide
  // what is downloaded.
  put(std::string(prefix) + "same.txt", "remote contents");
  put(std::string(prefix) + condition_name, "condition");
  put(std::string(prefix) + "(nam)b.tsv", "b");
  put_local("same.txt", "local contents");
  put_local("only-local.txt", "mine");
  const S3Manager storage = manager();
  storage.sync_files();
  const std::string folder = platform::path_utf8(update_folder());
  // The order is that of the listing, not of the puts: "(" is byte 0x28 and "1" is 0x31, so the
  // file put last is downloaded first.
  EXPECT_EQ(lines(), (Lines{"Downloading 2 files...", "Downloaded (nam)b.tsv to " + folder + "/(nam)b.tsv",
                            std::string("Downloaded ") + condition_name + " to " + folder + "/" + condition_name}));
  EXPECT_EQ(read_file(update_folder() / "same.txt"), "local contents");
  EXPECT_EQ(read_file(update_folder() / platform::utf8_path(condition_name)), "condition");
  EXPECT_EQ(storage.get_local_files(), (Lines{"(nam)b.tsv", condition_name, "only-local.txt", "same.txt"}));

  clear_console();
  storage.sync_files();
  // The local side still has one name more, only-local.txt, so the sides are not equal and the
  // line is not "Files are already synced."
  EXPECT_EQ(lines(), Lines{"No new files to download."});
}

TEST_F(S3ManagerTest, ANameThatIsNotAPlainFileNameIsNeverDownloaded) {
  put(std::string(prefix) + "good.txt", "good");
  // S3 accepts a colon in a key, so such a name can reach the sync. It is counted among the 2
  // files, fails with its own line, and does not stop the next download.
  put(std::string(prefix) + "bad:name.txt", "bad");
  const S3Manager storage = manager();
  storage.sync_files();
  EXPECT_EQ(lines(),
            (Lines{"Downloading 2 files...",
                   "Error downloading bad:name.txt: The name holds the character :, which Windows does not allow",
                   "Downloaded good.txt to " + platform::path_utf8(update_folder()) + "/good.txt"}));

  clear_console();
  // The names cover the empty one, dot names, both kinds of slash, a drive letter, device names
  // with and without an ending, a control character, a trailing dot or space, and a question mark.
  // The rules of Windows hold on the other platforms too.
  for (const char* name : {"", ".", "..", "../escape.txt", "a\\b.txt", "D:x.txt", "NUL", "com1.txt", "tab\t.txt",
                           "trailing.", "trailing ", "what?.txt"}) {
    EXPECT_FALSE(storage.download_file(name)) << name;
  }
  // Twelve names were tried and each must give exactly one line.
  EXPECT_EQ(lines().size(), 12u);
  for (const std::string& line : lines()) EXPECT_TRUE(line.starts_with("Error downloading ")) << line;
  EXPECT_EQ(storage.get_local_files(), Lines{"good.txt"});
  // "../escape.txt" taken from the update folder would have landed here, directly in the home.
  EXPECT_FALSE(std::filesystem::exists(home_.path() / "escape.txt"));
}

TEST_F(S3ManagerTest, AFailedDownloadSaysSoAndLeavesNoFile) {
  const S3Manager storage = manager();
  EXPECT_FALSE(storage.download_file("gone.txt"));
  EXPECT_EQ(lines(), Lines{"Error downloading gone.txt: NoSuchKey: The specified key does not exist."});
  EXPECT_TRUE(std::filesystem::is_empty(update_folder()));
  // Counting the entries of the home would also reveal a staging file or folder left behind by the
  // failed download.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home_.path()), {}), 2);  // update/ and access.txt
}

TEST_F(S3ManagerTest, AMissingUpdateFolderIsSaidSo) {
  const S3Manager storage = manager();
  // The constructor makes the folder, so it can be taken away only afterwards; remove works
  // because the folder is still empty.
  std::filesystem::remove(update_folder());
  EXPECT_EQ(storage.get_local_files(), Lines{});
  EXPECT_EQ(lines(), Lines{"Error: Directory '" + platform::path_utf8(update_folder()) + "' not found."});
}

TEST_F(S3ManagerTest, ReadBucketFileChoosesTheReaderByTheEndingAfterFetching) {
  put("data/listing.csv", "소재지,월세\n역삼동,100\n");
  put("data/notes.txt", "소재지\n역삼동\n");
  // The ending is compared with its case, so this key is refused although it holds the text of a
  // CSV file.
  put("data/LISTING.CSV", "소재지\n역삼동\n");
  const S3Manager storage = manager();
  const table::Table listing = storage.read_bucket_file("data/listing.csv");
  EXPECT_EQ(listing.row_count(), 1u);
  EXPECT_EQ(listing.column_count(), 2u);
  EXPECT_EQ(lines(), Lines{});

  // The workbook is not in the bucket yet, so its first reading must end as a missing file. Only
  // after the put below does the same key reach the reader and fail there.
  for (const char* key : {"data/notes.txt", "data/LISTING.CSV", "data/missing.csv", "data/broken.xlsx"}) {
    EXPECT_EQ(storage.read_bucket_file(key).column_count(), 0u) << key;
  }
  put("data/broken.xlsx", "not a workbook");
  EXPECT_EQ(storage.read_bucket_file("data/broken.xlsx").column_count(), 0u);
  const Lines seen = lines();
  // Four lines from the loop and one from the second reading of the workbook.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], "Error reading file data/notes.txt: Unsupported file format: data/notes.txt");
  EXPECT_EQ(seen[1], "Error reading file data/LISTING.CSV: Unsupported file format: data/LISTING.CSV");
  EXPECT_EQ(seen[2], "File not found: data/missing.csv");
  EXPECT_EQ(seen[3], "File not found: data/broken.xlsx");
  EXPECT_TRUE(seen[4].starts_with("Error reading file data/broken.xlsx: ")) << seen[4];
}

// With three districts a day, "new/" and a company folder pass one listing page.
TEST_F(S3ManagerTest, AFolderOfMoreThanAThousandKeysIsSeenWhole) {
  // S3 returns at most 1000 keys per page, so the last 5 arrive only if the listing asks for a
  // second page.
  constexpr int count = 1005;
  std::vector<std::thread> writers;
  for (int writer = 0; writer < 8; ++writer) {
    // The writer's number is copied because the loop goes on changing it while the thread runs.
    // Each call of put makes its own client, so the threads share none.
    writers.emplace_back([&, writer] {
      // Steps of 8 from different starts share out the numbers without overlap: writer 0 takes 0,
      // 8, 16, and writer 4 ends with 1004.
      for (int i = writer; i < count; i += 8) {
        char name[32];
        // Four digits with leading zeros make byte order equal to number order, so "0999.txt"
        // comes before "1000.txt".
        std::snprintf(name, sizeof name, "%04d.txt", i);
        put(std::string(prefix) + name);
      }
    });
  }
  // The listing below must wait until the last object is stored.
  for (std::thread& writer : writers) writer.join();
  const Lines names = manager().list_s3_files();
  ASSERT_EQ(names.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(names.front(), "0000.txt");
  EXPECT_EQ(names.back(), "1004.txt");
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

}  // namespace
}  // namespace parvela::storage
