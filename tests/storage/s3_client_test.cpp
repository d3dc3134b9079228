// The S3 client against the local S3 server, and against small loopback
// servers for the faults the local server cannot produce.
#include "storage/s3_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "support/capture_server.h"
#include "support/local_s3.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace parvela::storage {
namespace {

using testing::CaptureServer;
using testing::LocalS3Server;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Runs S3Client against a local S3 server for ordinary traffic, and against a small HTTP server of
// its own for a download that breaks off. The tests upload, read, list and delete objects, send a
// large file in parts, and compare error texts and kinds. The fixture gives each test a fresh
// server, client and folder, so a bucket starts empty and a listing of it can be compared in full.
constexpr char condition_key[] = "update/데모부동산/12.01[강남역 #1]100~300만원30~50평-99~99층3`200briefing.txt";

class S3ClientTest : public ::testing::Test {
 protected:
  LocalS3Server server_;
  // The settings come from the running server, so server_ has to be declared, and thus built,
  // before client_.
  S3Client client_{server_.client_settings()};
  TempFolder folder_;
};

TEST_F(S3ClientTest, KeysWithKoreanCharactersAndParenthesesRoundTrip) {
  // Spaces, parentheses, plus and percent signs, a backtick and Korean letters must survive the
  // encoding of the request target; the last key ends in a slash, as folder markers do.
  const std::vector<std::string> keys = {condition_key, "new/(nam)new12.01.xlsx", "update/데모부동산/a b (1)+%.txt",
                                         "update/데모부동산/"};
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    // The contents name their key, so bytes stored under a wrong key would not compare equal.
    const std::string bytes = "bytes of " + key;
    write_file(folder_.path() / "upload", bytes);
    client_.upload_file(folder_.path() / "upload", key);
    EXPECT_EQ(client_.get_object(key), bytes);
    const std::filesystem::path downloaded = folder_.path() / "downloaded";
    client_.download_file(key, downloaded, folder_.path());
    EXPECT_EQ(read_file(downloaded), bytes);
    // Takes the key up to and including its first slash as the prefix: "new/(nam)new12.01.xlsx"
    // has it at index 3, which gives "new/".
    const std::vector<std::string> listed = client_.list_keys(key.substr(0, key.find('/') + 1));
    EXPECT_NE(std::find(listed.begin(), listed.end(), key), listed.end());
    client_.delete_object(key);
    EXPECT_THROW(client_.get_object(key), NoSuchKey);
  }
  // An empty prefix lists the whole bucket, which must be empty again after the deletes above.
  EXPECT_TRUE(client_.list_keys("").empty());
}

TEST_F(S3ClientTest, AFileAboveThePartSizeGoesUpInPartsAndArrivesWhole) {
  S3Settings settings = server_.client_settings();
  // With parts of 5 MiB the 11 MiB file goes up as 5, 5 and 1 MiB.
  settings.part_size = 5 << 20;
  std::string bytes(11 << 20, '\0');
  // The fixed seed repeats the same bytes on each run, and random bytes make swapped or repeated
  // parts show up.
  std::mt19937 generator(7);
  for (char& byte : bytes) byte = static_cast<char>(generator());
  write_file(folder_.path() / "large", bytes);
  S3Client(settings).upload_file(folder_.path() / "large", "data/large.bin");
  // Comparing inside EXPECT_TRUE keeps a failure from printing both 11 MiB strings.
  EXPECT_TRUE(client_.get_object("data/large.bin") == bytes);
}

TEST_F(S3ClientTest, AMissingKeyIsNoSuchKeyWithTheStoresText) {
  try {
    client_.get_object("update/nobody/none.txt");
    FAIL() << "a missing key was read";
  } catch (const NoSuchKey& error) {
    EXPECT_STREQ(error.what(), "NoSuchKey: The specified key does not exist.");
    EXPECT_TRUE(error.reported_by_store());
  }
  EXPECT_THROW(client_.download_file("none.txt", folder_.path() / "none.txt", folder_.path()), NoSuchKey);
  // A failed download must not leave an empty file under the target name.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "none.txt"));
  EXPECT_NO_THROW(client_.delete_object("update/nobody/none.txt"));
}

// Each failure in its kind, and none of their texts gives the secret away.
TEST_F(S3ClientTest, FailuresCarryTheirTextAndNeverTheSecretKey) {
  const std::string secret = "Very/Secret+Key-4711";
  S3Settings unknown_key = server_.client_settings();
  unknown_key.access_key = "NOT-A-KEY";
  unknown_key.secret_key = secret;
  // Copied from unknown_key, so this case and the next one carry the secret as well.
  S3Settings not_loopback = unknown_key;
  not_loopback.endpoint = "http://s3.example.com";
  S3Settings closed = unknown_key;
  closed.endpoint = "http://127.0.0.1:1";

  struct Failure {
    const char* name;
    S3Settings settings;
    bool reported_by_store;
    std::string text_begins;
  };
  const std::vector<Failure> failures = {
      {"unknown access key", unknown_key, true,
       "InvalidAccessKeyId: The AWS Access Key Id you provided does not exist"},
      {"plain http elsewhere", not_loopback, false, "Plain http is allowed only to a loopback host"},
      {"nothing listening", closed, false, "Failed to connect"},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    S3Client client(failure.settings);
    const std::vector<std::function<void()>> operations = {
        [&] { client.get_object("a.txt"); }, [&] { client.list_keys("update/"); },
        [&] { client.put_object("a.txt", "x"); }, [&] { client.delete_object("a.txt"); },
        [&] { client.download_file("a.txt", folder_.path() / "a.txt", folder_.path()); }};
    for (const auto& operation : operations) {
      try {
        operation();
        ADD_FAILURE() << "the operation succeeded";
      } catch (const StorageError& error) {
        // Tells an answer of the store from a failure on the client's side: the refused endpoint
        // and the failed connection are not the store's words.
        EXPECT_EQ(error.reported_by_store(), failure.reported_by_store) << error.what();
        EXPECT_TRUE(std::string(error.what()).starts_with(failure.text_begins)) << error.what();
        EXPECT_EQ(std::string(error.what()).find(secret), std::string::npos) << error.what();
      }
    }
  }
}

// Promises a body and breaks off halfway through it.
void answer_broken_off(const httplib::Request&, httplib::Response& response) {
  // The reply announces 100000 bytes. The provider is first called at offset 0 and writes 50000;
  // the next call comes at offset 50000 and returns false, which ends the reply halfway.
  response.set_content_provider(100000, "application/octet-stream",
                                [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                  if (offset >= 50000) return false;
                                  const std::string half(50000, 'x');
                                  sink.write(half.data(), half.size());
                                  return true;
                                });
}

TEST(BrokenDownloadTest, LeavesNoFileUnderTheRealNameNorInTheStagingFolder) {
  CaptureServer server(answer_broken_off);
  TempFolder target_folder;
  TempFolder staging_folder;
  S3Settings settings;
  settings.endpoint = server.endpoint();
  settings.bucket = "bucket";
  // The client may try again after a broken body, and an empty pause makes that cost no time.
  settings.retry.pause = [](std::chrono::milliseconds) {};
  S3Client client(settings);
  const std::filesystem::path fresh = target_folder.path() / "fresh.txt";
  const std::filesystem::path earlier = target_folder.path() / "earlier.txt";
  write_file(earlier, "the earlier file");

  // One target does not exist yet and the other holds earlier contents; a broken download must
  // neither create the first nor touch the second.
  for (const auto& file : {fresh, earlier}) {
    try {
      client.download_file("update/c/x.txt", file, staging_folder.path());
      ADD_FAILURE() << "the broken download succeeded";
    } catch (const StorageError& error) {
      EXPECT_FALSE(error.reported_by_store()) << error.what();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_EQ(read_file(earlier), "the earlier file");
  EXPECT_TRUE(std::filesystem::is_empty(staging_folder.path()));
}

}  // namespace
}  // namespace parvela::storage
