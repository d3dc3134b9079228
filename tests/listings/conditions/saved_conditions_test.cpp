#include "listings/conditions/saved_conditions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "condition_fixture.h"
#include "listings/conditions/condition_name.h"
#include "platform/platform.h"
#include "support/test_files.h"

namespace parvela::listings {
namespace {

namespace fs = std::filesystem;
using parvela::testing::write_file;
using testing::at;
using testing::ConditionTest;
using testing::kLineEnd;
using testing::lines;
using testing::MemoryStore;
using testing::names_in;
using testing::prepared_table;
using testing::PreparedListing;
using testing::read_existing_file;

const std::string kKeyPrefix = "update/회사A/";

class SaveConditionTest : public ConditionTest {
 protected:
  std::optional<std::string> save(const std::string& name, const RangeEntries& entries = {}) {
    return save_condition(prepared_table(listings), entries, name, "03.15", folders, &store, console);
  }
  fs::path in_update(const std::string& name) const { return folders.update_folder / platform::utf8_path(name); }

  std::vector<PreparedListing> listings = {at("역삼동", "9", 3.7, 100), at("역삼동", "10", -1, 200),
                                           at("논현동", "5-1", 2, 300)};
  std::ostringstream console;
};

TEST_F(SaveConditionTest, WritesTheSnapshotAndBriefingFilesAndUploadsBoth) {
  // A duplicate of the first listing (same rent, floor, approval date and
  // footprint) at another lot number: the later one stands for both.
  PreparedListing twin = listings[0];
  twin.lot = "9-2";
  listings.push_back(twin);
  listings.push_back(at("역삼동", "1", 3, 99999));  // rent plus fee beyond the range

  const std::optional<std::string> entry = save("강남역", {"", "", "", "", "", "", "", ""});
  const std::string name = "03.15[강남역]1~99999만원1~99999평-99~99층0`99";
  ASSERT_EQ(entry, name + "briefing.txt");
  const std::string snapshot = lines({"소재지\t지번\t해당층", "논현동\t5-1\t2", "역삼동\t10\t-1", "역삼동\t9-2\t3"});
  EXPECT_EQ(read_existing_file(in_update(name + ".txt")), snapshot);
  EXPECT_EQ(read_existing_file(in_update(*entry)), kLineEnd);
  EXPECT_EQ(store.calls,
            (std::vector<std::string>{"upload " + kKeyPrefix + name + ".txt", "upload " + kKeyPrefix + *entry}));
  EXPECT_EQ(store.objects[kKeyPrefix + name + ".txt"], snapshot);
  EXPECT_EQ(store.objects[kKeyPrefix + *entry], kLineEnd);
  EXPECT_EQ(console.str(), "");
  EXPECT_EQ(names_in(home), (std::vector<std::string>{"update"}));  // no temporary file left
}

TEST_F(SaveConditionTest, SavingTwiceReplacesTheFilesAndListsTheEntryTwice) {
  const auto first = save("역삼");
  listings.pop_back();
  const auto second = save("역삼");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, *second);
  EXPECT_EQ(read_existing_file(in_update(snapshot_file_name(*second))),
            lines({"소재지\t지번\t해당층", "역삼동\t10\t-1", "역삼동\t9\t3"}));
  EXPECT_EQ(names_in(folders.update_folder).size(), 2u);
}

TEST_F(SaveConditionTest, ListingsWithoutRowsGiveASnapshotOfTheHeaderAlone) {
  const table::Table with_rows = prepared_table(listings);
  std::vector<table::NamedColumn> columns;
  for (const table::NamedColumn& c : with_rows.columns()) columns.push_back({c.name, table::Column()});
  const std::optional<std::string> entry =
      save_condition(table::Table(std::move(columns)), {}, "역삼", "03.15", folders, &store, console);
  ASSERT_TRUE(entry) << console.str();
  EXPECT_EQ(read_existing_file(in_update(snapshot_file_name(*entry))), lines({"소재지\t지번\t해당층"}));
}

TEST_F(SaveConditionTest, RefusesBadBoundsAndNamesBeforeWritingAnything) {
  RangeEntries bad_bound;
  bad_bound.m2_min = "12.5";
  EXPECT_EQ(save("역삼", bad_bound), std::nullopt);
  for (const char* name : {"a/b", "a:b", "탭\t", "강남~역삼", "a]b", "3`4", "briefing"})
    EXPECT_EQ(save(name), std::nullopt);
  EXPECT_TRUE(names_in(folders.update_folder).empty());
  EXPECT_TRUE(store.calls.empty());
  EXPECT_NE(console.str().find("Cannot save the condition 'a/b': The name holds a path separator\n"), std::string::npos)
      << console.str();
  std::istringstream printed(console.str());
  std::string line;
  int count = 0;
  while (std::getline(printed, line)) {
    ++count;
    EXPECT_FALSE(line.empty());
  }
  EXPECT_EQ(count, 8);
}

TEST_F(SaveConditionTest, AFileThatCannotBeWrittenEndsTheSaveAndLeavesNoTemporaryFile) {
  EXPECT_EQ(save(std::string(300, 'x')), std::nullopt);  // longer than any file system allows
  EXPECT_NE(console.str().find("cannot write the snapshot file"), std::string::npos) << console.str();
  EXPECT_TRUE(names_in(folders.update_folder).empty());
  EXPECT_EQ(names_in(home), (std::vector<std::string>{"update"}));
  EXPECT_TRUE(store.calls.empty());
}

TEST_F(SaveConditionTest, EachUploadIsGuardedByItself) {
  store.failure = MemoryStore::Failure::reported_by_store;
  ASSERT_TRUE(save("역삼"));
  EXPECT_EQ(console.str(), "ClientError: AccessDenied: Access Denied\nClientError: AccessDenied: Access Denied\n");
  EXPECT_EQ(store.calls.size(), 2u);

  console.str("");
  store.failure = MemoryStore::Failure::unreachable;
  store.failing_key = kKeyPrefix + condition_name("03.15", condition_from_form({}, "논현")) + ".txt";
  ASSERT_TRUE(save("논현"));
  EXPECT_EQ(console.str(), "An unexpected error occurred: Could not connect to server\n");
  EXPECT_EQ(store.objects.size(), 1u);  // the briefing file, uploaded after the failed snapshot
  EXPECT_EQ(names_in(folders.update_folder).size(), 4u);
}

class DeleteConditionTest : public SaveConditionTest {
 protected:
  void SetUp() override {
    SaveConditionTest::SetUp();
    entry = *save("역삼");
    store.calls.clear();
  }
  std::string entry;
};

TEST_F(DeleteConditionTest, DeletesTheLocalFilesThenBothKeys) {
  EXPECT_TRUE(delete_condition(entry, folders, store, console));
  EXPECT_TRUE(names_in(folders.update_folder).empty());
  EXPECT_TRUE(store.objects.empty());
  EXPECT_EQ(store.calls, (std::vector<std::string>{"delete " + kKeyPrefix + entry,
                                                   "delete " + kKeyPrefix + snapshot_file_name(entry)}));
  // The second of two equal entries finds its files gone and still goes.
  EXPECT_TRUE(delete_condition(entry, folders, store, console));
  EXPECT_EQ(console.str(), "");
}

TEST_F(DeleteConditionTest, AStoreFailureSkipsTheSecondKeyAndTheEntryStillGoes) {
  store.failure = MemoryStore::Failure::unreachable;
  EXPECT_TRUE(delete_condition(entry, folders, store, console));
  EXPECT_EQ(console.str(), "An unexpected error occurred: Could not connect to server\n");
  EXPECT_EQ(store.calls, (std::vector<std::string>{"delete " + kKeyPrefix + entry}));
  EXPECT_TRUE(names_in(folders.update_folder).empty());

  console.str("");
  store.failure = MemoryStore::Failure::reported_by_store;
  EXPECT_TRUE(delete_condition(entry, folders, store, console));
  EXPECT_EQ(console.str(), "ClientError: AccessDenied: Access Denied\n");
}

TEST_F(DeleteConditionTest, ALocalFileThatCannotBeDeletedKeepsTheEntryAndTheKeys) {
  const fs::path snapshot = in_update(snapshot_file_name(entry));
  fs::remove(snapshot);
  fs::create_directories(snapshot / "inside");  // a folder that is not empty cannot be removed
  EXPECT_FALSE(delete_condition(entry, folders, store, console));
  EXPECT_FALSE(console.str().empty());
  EXPECT_TRUE(store.calls.empty());
  EXPECT_EQ(store.objects.size(), 2u);
}

TEST_F(ConditionTest, EntriesAreTheBriefingFilesOfTheFolderThenOfItsSubfolders) {
  const fs::path update = folders.update_folder;
  for (const char* name : {"a.txt", "01.01[a]1~2만원3~4평5~6층7`8briefing.txt", "x briefing.txt.bak"})
    write_file(update / platform::utf8_path(name), "");
  fs::create_directories(update / "0sub" / "deeper");
  write_file(update / "0sub" / platform::utf8_path("01.02[b]1~2만원3~4평5~6층7`8briefing.txt"), "");
  write_file(update / "0sub" / "deeper" / "c briefing.txt", "");
  const std::vector<std::string> entries = saved_condition_entries(update);
  ASSERT_EQ(entries.size(), 4u);
  std::vector<std::string> own(entries.begin(), entries.begin() + 2);
  std::sort(own.begin(), own.end());
  EXPECT_EQ(own, (std::vector<std::string>{"01.01[a]1~2만원3~4평5~6층7`8briefing.txt", "x briefing.txt.bak"}));
  EXPECT_EQ(entries[2], "01.02[b]1~2만원3~4평5~6층7`8briefing.txt");
  EXPECT_EQ(entries[3], "c briefing.txt");
  EXPECT_TRUE(saved_condition_entries(home / "absent").empty());
}

}  // namespace
}  // namespace parvela::listings
