// Saved conditions against the local S3 server: the keys that save, delete
// and the closing synchronisation write and remove, and their guarded
// failures when the server is gone or refuses the request.
#include <gtest/gtest.h>

#include <sstream>

#include "condition_fixture.h"
#include "listings/conditions/closing_synchronisation.h"
#include "listings/conditions/condition_name.h"
#include "listings/conditions/saved_conditions.h"
#include "platform/platform.h"
#include "storage/s3_client.h"
#include "support/local_s3.h"
#include "support/test_files.h"

namespace parvela::listings {
namespace {

using parvela::testing::LocalS3Server;
using parvela::testing::write_file;
using testing::at;
using testing::names_in;
using testing::prepared_table;
using testing::read_existing_file;

// Key prefix of the fixture's company; save, delete and closing work below it.
const std::string kCompanyFolder = "update/회사A/";

// Changes just the access key, so two clients can talk to one server, one accepted and one
// refused.
storage::S3Settings settings_of(const LocalS3Server& server, const std::string& access_key) {
  storage::S3Settings settings = server.client_settings();
  settings.access_key = access_key;
  return settings;
}

class LocalStoreTest : public testing::ConditionTest {
 protected:
  // The condition's name holds a space and a #, which have a meaning in a URL, so the keys reach
  // the server intact only if the client encodes them.
  std::optional<std::string> save(storage::ObjectStore& to) {
    return save_condition(prepared_table({at("역삼동", "9", 3), at("논현동", "5-1", -1)}), {}, "강남역 #1", "03.15",
                          folders, &to, console)
        .entry;
  }
  std::string entry_file(const std::string& entry) const {
    return read_existing_file(folders.update_folder / platform::utf8_path(entry));
  }

  // Declared before the clients, whose initialisers read its settings.
  LocalS3Server server;
  storage::S3Client client{settings_of(server, LocalS3Server::access_key)};
  storage::S3Client unknown_key{settings_of(server, "NOT-A-KEY")};
  std::ostringstream console;
};

TEST_F(LocalStoreTest, SaveWritesBothKeysAndDeleteRemovesThem) {
  const std::optional<std::string> entry = save(client);
  ASSERT_TRUE(entry);
  const std::string snapshot = snapshot_file_name(*entry);
  // Keys are listed in byte order: both names share the same start, and the "." of ".txt" sorts
  // before the "b" of "briefing.txt".
  EXPECT_EQ(client.list_keys(kCompanyFolder),
            (std::vector<std::string>{kCompanyFolder + snapshot, kCompanyFolder + *entry}));
  EXPECT_EQ(client.get_object(kCompanyFolder + snapshot), entry_file(snapshot));
  EXPECT_EQ(client.get_object(kCompanyFolder + *entry), entry_file(*entry));
  EXPECT_EQ(console.str(), "");

  EXPECT_TRUE(delete_condition(*entry, folders, client, console).remove_entry);
  EXPECT_TRUE(client.list_keys(kCompanyFolder).empty());
  EXPECT_TRUE(names_in(folders.update_folder).empty());
  EXPECT_EQ(console.str(), "");
}

TEST_F(LocalStoreTest, StoreFailuresArePrintedAndTheActionGoesOn) {
  // A refused upload does not fail the save: the entry is still returned, and the console gets one
  // line for each of the two objects.
  ASSERT_TRUE(save(unknown_key));
  const std::string refused = "ClientError: InvalidAccessKeyId: The AWS Access Key Id you provided does not exist";
  std::istringstream lines(console.str());
  std::string line;
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_TRUE(line.starts_with(refused)) << line;
  }
  EXPECT_FALSE(std::getline(lines, line)) << line;

  // Saved through the accepted client, so that the deletion after the stop has both files to
  // remove and fails on the connection.
  const std::optional<std::string> entry = save(client);
  server.stop();
  console.str("");
  EXPECT_TRUE(delete_condition(*entry, folders, client, console).remove_entry);
  EXPECT_TRUE(console.str().starts_with("An unexpected error occurred: ")) << console.str();
  // The first line end is also the last character, so exactly one line was printed.
  EXPECT_EQ(console.str().find('\n'), console.str().size() - 1) << "the second deletion is skipped";
  EXPECT_TRUE(names_in(folders.update_folder).empty());

  console.str("");
  // Saving differs from deleting here: after the first upload fails the second is still tried,
  // which gives a second line.
  ASSERT_TRUE(save(client));
  EXPECT_EQ(console.str().rfind("An unexpected error occurred: ", 0), 0u) << console.str();
  EXPECT_NE(console.str().find("\nAn unexpected error occurred: "), std::string::npos) << console.str();
}

TEST_F(LocalStoreTest, ClosingUploadsEveryFileAndKeepsWhatDidNotGoUp) {
  const std::optional<std::string> entry = save(client);
  // Takes one object away, so that the two keys counted after the closing show it was uploaded
  // again.
  client.delete_object(kCompanyFolder + *entry);
  const std::string snapshot_bytes = entry_file(snapshot_file_name(*entry));

  std::ostringstream refused;
  closing_synchronisation(folders.update_folder, folders.company, unknown_key, refused);
  EXPECT_NE(refused.str().find("Error uploading " + *entry + " to S3: InvalidAccessKeyId"), std::string::npos)
      << refused.str();
  // Both files must survive the refused closing, as the next one uploads them.
  EXPECT_EQ(names_in(folders.update_folder).size(), 2u);

  std::ostringstream closing;
  closing_synchronisation(folders.update_folder, folders.company, client, closing);
  EXPECT_NE(closing.str().find("Uploaded " + *entry + " to S3\n"), std::string::npos) << closing.str();
  EXPECT_NE(closing.str().find("Deleted local file: " + *entry + "\n"), std::string::npos) << closing.str();
  EXPECT_TRUE(names_in(folders.update_folder).empty());
  // Read from the store, as the local copy is gone by now.
  EXPECT_EQ(client.get_object(kCompanyFolder + snapshot_file_name(*entry)), snapshot_bytes);
  EXPECT_EQ(client.list_keys(kCompanyFolder).size(), 2u);

  // The folder is empty at this point, so this file's error is the first line printed.
  write_file(folders.update_folder / "grown.txt", "소재지\t지번\t해당층\n");
  server.stop();
  std::ostringstream unreachable;
  closing_synchronisation(folders.update_folder, folders.company, client, unreachable);
  EXPECT_TRUE(unreachable.str().starts_with("Error uploading grown.txt to S3: ")) << unreachable.str();
  EXPECT_TRUE(unreachable.str().ends_with(
      "Kept grown.txt in the update folder, since it was not uploaded\nAll files have been processed\n"))
      << unreachable.str();
  EXPECT_EQ(names_in(folders.update_folder), (std::vector<std::string>{"grown.txt"}));
}

}  // namespace
}  // namespace parvela::listings
