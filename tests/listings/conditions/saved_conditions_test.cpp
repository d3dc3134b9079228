/*
 * Checks how saved conditions are written, deleted and listed, using a local update folder and an
 * in-memory store that logs its calls. A save turns the form's bounds and a name into two files
 * sharing one condition name, a snapshot of the matching listings and a briefing file, writes both
 * locally and then uploads them. The briefing file's name is the entry handed back, and a delete
 * derives the snapshot's name from it. Folders, store and console are shared within a test, so
 * output of an earlier step counts in a later check unless it is cleared.
 */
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

// Saves through one helper with a fixed date, so a condition's file names depend on its name and
// bounds alone. The delete fixture below builds on the same helper.
class SaveConditionTest : public ConditionTest {
 protected:
  // The entry to list; `failure` keeps what the window is told.
  std::optional<std::string> save(const std::string& name, const RangeEntries& entries = {}) {
    // The table is prepared from `listings` at each call, so a test changes what the next save
    // sees by editing that vector.
    SaveOutcome outcome = save_condition(prepared_table(listings), entries, name, "03.15", folders, &store, console);
    failure = outcome.failure;
    return outcome.entry;
  }
  fs::path in_update(const std::string& name) const { return folders.update_folder / platform::utf8_path(name); }

  std::vector<PreparedListing> listings = {at("역삼동", "9", 3.7, 100), at("역삼동", "10", -1, 200),
                                           at("논현동", "5-1", 2, 300)};
  std::ostringstream console;
  std::string failure;
};

TEST_F(SaveConditionTest, WritesTheSnapshotAndBriefingFilesAndUploadsBoth) {
  // A duplicate of the first listing (same rent, floor, approval date and
  // footprint) at another lot number: the later one stands for both.
  PreparedListing twin = listings[0];
  twin.lot = "9-2";
  listings.push_back(twin);
  listings.push_back(at("역삼동", "1", 3, 99999));  // rent plus fee beyond the range

  // Eight empty bounds take the save defaults, which the file name then spells out: 1 to 99999 for
  // money and for area, -99 to 99 for floors and 0 to 99 for the last range.
  const std::optional<std::string> entry = save("강남역", {"", "", "", "", "", "", "", ""});
  const std::string name = "03.15[강남역]1~99999만원1~99999평-99~99층0`99";
  ASSERT_EQ(entry, name + "briefing.txt");
  // Rows stand in text order of location and lot number, not in listing order, so lot 10 comes
  // before 9-2. Floor 3.7 is cut to 3, the twin's lot 9-2 replaces 9, and the listing at 99999 is
  // absent.
  const std::string snapshot = lines({"소재지\t지번\t해당층", "논현동\t5-1\t2", "역삼동\t10\t-1", "역삼동\t9-2\t3"});
  EXPECT_EQ(read_existing_file(in_update(name + ".txt")), snapshot);
  EXPECT_EQ(read_existing_file(in_update(*entry)), kLineEnd);
  EXPECT_EQ(store.calls,
            (std::vector<std::string>{"upload " + kKeyPrefix + name + ".txt", "upload " + kKeyPrefix + *entry}));
  EXPECT_EQ(store.objects[kKeyPrefix + name + ".txt"], snapshot);
  EXPECT_EQ(store.objects[kKeyPrefix + *entry], kLineEnd);
  EXPECT_EQ(console.str(), "");
  EXPECT_EQ(failure, "");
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
  // Two files, not four: the same date, name and bounds give the same file names, so the second
  // save replaces the first.
  EXPECT_EQ(names_in(folders.update_folder).size(), 2u);
}

TEST_F(SaveConditionTest, ListingsWithoutRowsGiveASnapshotOfTheHeaderAlone) {
  const table::Table with_rows = prepared_table(listings);
  std::vector<table::NamedColumn> columns;
  for (const table::NamedColumn& c : with_rows.columns()) columns.push_back({c.name, table::Column()});
  const std::optional<std::string> entry =
      save_condition(table::Table(std::move(columns)), {}, "역삼", "03.15", folders, &store, console).entry;
  ASSERT_TRUE(entry) << console.str();
  EXPECT_EQ(read_existing_file(in_update(snapshot_file_name(*entry))), lines({"소재지\t지번\t해당층"}));
}

TEST_F(SaveConditionTest, RefusesBadBoundsAndNamesBeforeWritingAnything) {
  RangeEntries bad_bound;
  bad_bound.m2_min = "12.5";
  EXPECT_EQ(save("역삼", bad_bound), std::nullopt);
  // Besides characters unfit for a file name, this covers ~, ], ` and the word briefing, which are
  // marks within the built name itself, as in "[강남역]1~99999" and "0`99briefing.txt".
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
  // One bad bound and seven bad names make eight refusals, each on a single line, even for the
  // name that holds a tab.
  EXPECT_EQ(count, 8);
}

// The condition name of "역삼" with every bound at its save default.
std::string default_condition_name(const std::string& et_name) {
  return condition_name("03.15", condition_from_form({}, et_name));
}

TEST_F(SaveConditionTest, RefusedNamesAreToldInTheWindowAndWriteNothing) {
  // A name whose snapshot file's name (condition name and ".txt") fits the
  // 255 bytes, and whose briefing file's name ("briefing.txt") does not.
  const size_t around_name = default_condition_name("").size();
  // Taking off 4 bytes for ".txt" makes the snapshot's file name exactly 255 bytes. "briefing.txt"
  // has 12 bytes, so the other name comes to 263, and the condition must be refused although one
  // of its files would fit.
  const std::string snapshot_fits(255 - 4 - around_name, 'n');
  ASSERT_LE((default_condition_name(snapshot_fits) + ".txt").size(), 255u);
  ASSERT_GT(briefing_file_name(default_condition_name(snapshot_fits)).size(), 255u);
  std::string hangul_240;
  // The limit counts bytes, not characters: 240 syllables are fewer than 255, but at 3 bytes each
  // in UTF-8 they take 720.
  for (int i = 0; i < 240; ++i) hangul_240 += "가";
  const std::string too_long = "저장명이 너무 깁니다: 파일 이름은 255바이트까지입니다. 조건을 저장하지 않았습니다";
  const struct {
    std::string name;
    std::string window;
    // Null means the case tests the name alone; otherwise this picks the one form entry that
    // receives bound_text.
    std::string RangeEntries::*bound = nullptr;
    std::string bound_text = "";
  } cases[] = {
      {"a/b", "저장명에 / 나 \\ 문자를 쓸 수 없습니다. 조건을 저장하지 않았습니다"},
      {"a\\b", "저장명에 / 나 \\ 문자를 쓸 수 없습니다. 조건을 저장하지 않았습니다"},
      {"q?", "저장명에 ? 문자를 쓸 수 없습니다. 조건을 저장하지 않았습니다"},
      {"a:b", "저장명에 : 문자를 쓸 수 없습니다. 조건을 저장하지 않았습니다"},
      {"탭\t", "저장명에 제어 문자를 쓸 수 없습니다. 조건을 저장하지 않았습니다"},
      {"x~y", "저장명에 ~ ] ` 문자나 briefing이라는 말을 쓸 수 없습니다. 조건을 저장하지 않았습니다"},
      {"my briefing", "저장명에 ~ ] ` 문자나 briefing이라는 말을 쓸 수 없습니다. 조건을 저장하지 않았습니다"},
      {hangul_240, too_long},
      {snapshot_fits, too_long},
      {"역삼", "필요면적 최솟값: 정수가 아닙니다 (\"12.5\"). 조건을 저장하지 않았습니다", &RangeEntries::m2_min,
       "12.5"},
      {"역삼", "NOC 최댓값: 너무 큽니다 (\"99999999999999999999\"). 조건을 저장하지 않았습니다", &RangeEntries::noc_max,
       "99999999999999999999"},
  };
  for (const auto& c : cases) {
    RangeEntries entries;
    if (c.bound) entries.*c.bound = c.bound_text;
    console.str("");
    EXPECT_EQ(save(c.name, entries), std::nullopt) << c.name;
    EXPECT_EQ(failure, c.window) << c.name;
    EXPECT_FALSE(console.str().empty()) << c.name;
    EXPECT_TRUE(names_in(folders.update_folder).empty()) << c.name;
    EXPECT_EQ(names_in(home), (std::vector<std::string>{"update"})) << c.name;
  }
  EXPECT_TRUE(store.calls.empty());
  console.str("");
  save(hangul_240);
  EXPECT_EQ(console.str(), "Cannot save the condition '" + hangul_240 +
                               "': The name is longer than the 255 bytes a file name may have\n");
}

TEST_F(SaveConditionTest, AFileThatCannotTakeItsNameLeavesNothingBehind) {
  // A folder where a file of the condition should go.
  for (const std::string& file :
       {default_condition_name("역삼") + ".txt", default_condition_name("역삼") + "briefing.txt"}) {
    const fs::path in_the_way = in_update(file) / "inside";
    fs::create_directories(in_the_way);
    console.str("");
    EXPECT_EQ(save("역삼"), std::nullopt) << file;
    EXPECT_EQ(failure, "조건 파일을 쓰지 못했습니다. 조건을 저장하지 않았습니다") << file;
    EXPECT_FALSE(console.str().empty()) << file;
    // Nothing but the blocking folder may remain. When it stands at the briefing file's name, this
    // also shows that the snapshot, whose own name was free, is not left behind as half a
    // condition.
    EXPECT_EQ(names_in(folders.update_folder), (std::vector<std::string>{file})) << file;
    EXPECT_EQ(names_in(home), (std::vector<std::string>{"update"})) << file;
    fs::remove_all(in_update(file));
  }
  EXPECT_TRUE(store.calls.empty());
}

TEST_F(SaveConditionTest, EachUploadIsGuardedByItself) {
  // Both uploads fail here, yet the save still returns its entry because the local files are in
  // place. Each failure prints its own console line, while the window gets one message for the
  // pair.
  store.failure = MemoryStore::Failure::reported_by_store;
  ASSERT_TRUE(save("역삼"));
  EXPECT_EQ(console.str(), "ClientError: AccessDenied: Access Denied\nClientError: AccessDenied: Access Denied\n");
  EXPECT_EQ(store.calls.size(), 2u);
  EXPECT_EQ(failure, "조건을 회사 폴더에 올리지 못했습니다. 프로그램을 닫을 때 다시 올립니다");

  console.str("");
  store.failure = MemoryStore::Failure::unreachable;
  // Limits the failure to the snapshot's key, so that the briefing file's upload can show it is
  // still tried afterwards.
  store.failing_key = kKeyPrefix + condition_name("03.15", condition_from_form({}, "논현")) + ".txt";
  ASSERT_TRUE(save("논현"));
  EXPECT_EQ(console.str(), "An unexpected error occurred: Could not connect to server\n");
  EXPECT_EQ(failure, "조건을 회사 폴더에 올리지 못했습니다. 프로그램을 닫을 때 다시 올립니다");
  EXPECT_EQ(store.objects.size(), 1u);  // the briefing file, uploaded after the failed snapshot
  EXPECT_EQ(names_in(folders.update_folder).size(), 4u);
}

// Starts each test with 역삼 saved both locally and in the store. The call log is then cleared so
// that it holds deletions alone, while the stored objects stay.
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
  const DeleteOutcome deleted = delete_condition(entry, folders, store, console);
  EXPECT_TRUE(deleted.remove_entry);
  EXPECT_EQ(deleted.failure, "");
  EXPECT_TRUE(names_in(folders.update_folder).empty());
  EXPECT_TRUE(store.objects.empty());
  EXPECT_EQ(store.calls, (std::vector<std::string>{"delete " + kKeyPrefix + entry,
                                                   "delete " + kKeyPrefix + snapshot_file_name(entry)}));
  // The second of two equal entries finds its files gone and still goes.
  EXPECT_TRUE(delete_condition(entry, folders, store, console).remove_entry);
  EXPECT_EQ(console.str(), "");
}

TEST_F(DeleteConditionTest, AStoreFailureSkipsTheSecondKeyAndTheEntryStillGoes) {
  const std::string kept_in_store = "회사 폴더의 조건은 지우지 못했습니다. 다음에 시작하면 다시 나타납니다";
  store.failure = MemoryStore::Failure::unreachable;
  const DeleteOutcome unreachable = delete_condition(entry, folders, store, console);
  EXPECT_TRUE(unreachable.remove_entry);
  EXPECT_EQ(unreachable.failure, kept_in_store);
  EXPECT_EQ(console.str(), "An unexpected error occurred: Could not connect to server\n");
  // The briefing file's key is tried first, and its failure ends the work on the store, so no call
  // for the snapshot's key appears.
  EXPECT_EQ(store.calls, (std::vector<std::string>{"delete " + kKeyPrefix + entry}));
  EXPECT_TRUE(names_in(folders.update_folder).empty());

  console.str("");
  store.failure = MemoryStore::Failure::reported_by_store;
  // The first attempt already removed the local files, so this one finds nothing to delete there
  // but still calls the store and reports its refusal.
  const DeleteOutcome refused = delete_condition(entry, folders, store, console);
  EXPECT_TRUE(refused.remove_entry);
  EXPECT_EQ(refused.failure, kept_in_store);
  EXPECT_EQ(console.str(), "ClientError: AccessDenied: Access Denied\n");
}

TEST_F(DeleteConditionTest, ALocalFileThatCannotBeDeletedKeepsTheEntryAndTheKeys) {
  const fs::path snapshot = in_update(snapshot_file_name(entry));
  fs::remove(snapshot);
  fs::create_directories(snapshot / "inside");  // a folder that is not empty cannot be removed
  const DeleteOutcome kept = delete_condition(entry, folders, store, console);
  EXPECT_FALSE(kept.remove_entry);
  EXPECT_EQ(kept.failure, "파일을 지울 수 없어 조건을 삭제하지 못했습니다: " + snapshot_file_name(entry));
  EXPECT_FALSE(console.str().empty());
  // Local files are deleted before the keys, so a local failure stops the deletion while the store
  // is untouched and both objects remain.
  EXPECT_TRUE(store.calls.empty());
  EXPECT_EQ(store.objects.size(), 2u);
}

// Only the folder's own files can be deleted and are uploaded at closing,
// so a condition in a subfolder is not listed.
TEST_F(ConditionTest, EntriesAreTheBriefingFilesOfTheFolderItself) {
  const fs::path update = folders.update_folder;
  // "x briefing.txt.bak" is expected in the list although its name goes on after "briefing.txt",
  // so the ending does not decide. a.txt lacks the word and is left out.
  for (const char* name : {"a.txt", "01.01[a]1~2만원3~4평5~6층7`8briefing.txt", "x briefing.txt.bak"})
    write_file(update / platform::utf8_path(name), "");
  fs::create_directories(update / "0sub" / "deeper");
  write_file(update / "0sub" / platform::utf8_path("01.02[b]1~2만원3~4평5~6층7`8briefing.txt"), "");
  write_file(update / "0sub" / "deeper" / "c briefing.txt", "");
  fs::create_directories(update / "d briefing.txt");  // a folder, not a file
  std::vector<std::string> entries = saved_condition_entries(update);
  // Directory iteration has no specified order, so the names are sorted before comparing.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"01.01[a]1~2만원3~4평5~6층7`8briefing.txt", "x briefing.txt.bak"}));
  // A folder that does not exist gives an empty list instead of an exception.
  EXPECT_TRUE(saved_condition_entries(home / "absent").empty());
}

}  // namespace
}  // namespace parvela::listings
