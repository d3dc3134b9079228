/*
 * Compares a saved condition's snapshot file with the current listings, through update_condition
 * with a map callback that records what it gets. A place is the triple of location, lot number and
 * floor; rent, area and link do not count. Listings at places the snapshot lacks go to the
 * callback, and after it returns the snapshot is rewritten with the new places added. A throwing
 * callback or an unreadable snapshot leaves the file as it was. Tests call save() first, or write
 * the file themselves, when a snapshot has to exist.
 */
#include "listings/conditions/new_listing_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "condition_fixture.h"
#include "listings/conditions/condition_error.h"
#include "listings/conditions/condition_name.h"
#include "listings/conditions/saved_conditions.h"
#include "listings/maps/map_pages.h"
#include "listings/maps/map_test_support.h"
#include "listings/tables/columns.h"
#include "platform/platform.h"
#include "support/scripted_ui.h"
#include "support/table_builders.h"
#include "support/test_files.h"
#include "table/text_form.h"

namespace parvela::listings {
namespace {

namespace fs = std::filesystem;
using parvela::testing::write_file;
using testing::at;
using testing::ConditionTest;
using testing::kLineEnd;
using testing::lines;
using testing::names_in;
using testing::prepared_table;
using testing::PreparedListing;
using testing::read_existing_file;

class NewListingCheckTest : public ConditionTest {
 protected:
  // Saves the condition "역삼" (every bound at its save default) over the listings.
  void save() {
    std::ostringstream ignored;
    // The entry name computed below uses the same date, name and empty form, so a difference means
    // that check() would look for the wrong file.
    ASSERT_EQ(save_condition(prepared_table(listings), {}, "역삼", "03.15", folders, &store, ignored).entry, entry);
  }
  // Runs the check on the current listings; each call builds a fresh table, so tests can change
  // listings between calls.
  UpdateOutcome check(const std::optional<std::string>& selected) {
    return update_condition(
        selected, prepared_table(listings), folders,
        [&](const table::Table& rows, const std::string& et_name) {
          // Throws before recording, so map_rows stays empty when the map fails.
          if (map_fails) throw std::runtime_error("the map failed");
          map_rows.push_back(rows);
          map_names.push_back(et_name);
        },
        console);
  }
  UpdateOutcome check() { return check(entry); }
  std::string snapshot() const { return read_existing_file(snapshot_path()); }
  fs::path snapshot_path() const { return folders.update_folder / platform::utf8_path(snapshot_file_name(entry)); }
  // The column of the map's first table, as texts.
  std::vector<std::string> shown(std::string_view column) const {
    // at() throws if no map was shown, instead of reading past the end.
    return table::fixtures::texts_of(map_rows.at(0), column);
  }

  const std::string entry = briefing_file_name(condition_name("03.15", condition_from_form({}, "역삼")));
  std::vector<PreparedListing> listings = {at("역삼동", "9", 3), at("역삼동", "10", -1, 200),
                                           at("논현동", "5-1", 2, 300)};
  std::vector<table::Table> map_rows;
  std::vector<std::string> map_names;
  bool map_fails = false;
  std::ostringstream console;
};

TEST_F(NewListingCheckTest, RightAfterSavingNothingIsNewAndTheFileStaysAsItWas) {
  save();
  const std::string before = snapshot();
  // Other rents, areas and links at the same places are no new listings.
  for (PreparedListing& l : listings) {
    l.rent = l.rent.number() + 1;
    l.area = 99.0;
    l.link = "https://land.example/other";
  }
  EXPECT_EQ(check(), UpdateOutcome::nothing_new);
  EXPECT_TRUE(map_rows.empty());
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(console.str(), "No new listings for " + entry + "\n");

  // With no entry selected there is nothing to compare, and the outcome is the same as for no new
  // listing.
  EXPECT_EQ(check(std::nullopt), UpdateOutcome::nothing_new);
  EXPECT_TRUE(map_rows.empty());
}

TEST_F(NewListingCheckTest, TwoListingsAtOneNewPlaceGiveTwoMapRowsAndOneSnapshotRow) {
  save();
  const std::string before = snapshot();
  PreparedListing first = at("삼성동", "77", 5, 120);
  first.building_code = "1168010100";
  first.link = "https://land.example/77a";
  PreparedListing second = at("삼성동", "77", 5, 130);
  second.area = 100.0;
  second.link = "https://land.example/77b";
  // Placed in the middle, so that the labels 0 and 1 below show that the rows are numbered afresh
  // and not by their place in listings.
  listings.insert(listings.begin() + 1, {first, second});

  EXPECT_EQ(check(), UpdateOutcome::shown);
  ASSERT_EQ(map_rows.size(), 1u);
  EXPECT_EQ(map_names, (std::vector<std::string>{"역삼"}));
  const table::Table& rows = map_rows[0];
  EXPECT_EQ(std::vector<int64_t>(rows.labels().begin(), rows.labels().end()), (std::vector<int64_t>{0, 1}));
  EXPECT_EQ(shown(col::location), (std::vector<std::string>{"삼성동", "삼성동"}));
  EXPECT_EQ(shown(col::lot_number), (std::vector<std::string>{"77", "77"}));
  EXPECT_EQ(shown(col::floor), (std::vector<std::string>{"5", "5"}));
  // Rents keep a decimal place while the floor, also given as a double, is shown as "5".
  EXPECT_EQ(shown(col::rent), (std::vector<std::string>{"120.0", "130.0"}));
  EXPECT_EQ(shown(col::deposit), (std::vector<std::string>{"1000.0", "1000.0"}));
  EXPECT_EQ(shown(col::maintenance_fee), (std::vector<std::string>{"10.0", "10.0"}));
  // Areas are shown in 평: 66.0 becomes 20.0 and 100.0 becomes 30.3.
  EXPECT_EQ(shown(col::exclusive_area), (std::vector<std::string>{"20.0", "30.3"}));
  // The second listing was given no building code and shows twelve zeros.
  EXPECT_EQ(shown(col::building_code), (std::vector<std::string>{"1168010100", "000000000000"}));
  EXPECT_EQ(shown(col::listing_link),
            (std::vector<std::string>{"https://land.example/77a", "https://land.example/77b"}));
  for (std::string_view text_column : {col::floor, col::rent, col::exclusive_area, col::lot_number})
    EXPECT_EQ(rows.column(table::ColumnName(text_column)).kind(), table::ColumnKind::mixed) << text_column;

  EXPECT_EQ(snapshot(), before + "삼성동\t77\t5" + kLineEnd);
  // The place is now in the snapshot, so a second check finds nothing, shows no map and leaves the
  // text unchanged.
  EXPECT_EQ(check(), UpdateOutcome::nothing_new);
  EXPECT_EQ(map_rows.size(), 1u);
  EXPECT_EQ(snapshot(), before + "삼성동\t77\t5" + kLineEnd);
}

TEST_F(NewListingCheckTest, TheMapBuilderDrawsEveryRowItIsHanded) {
  save();
  PreparedListing coded = at("삼성동", "77", 5, 120);
  coded.building_code = "1168010100";
  // The link "A7701" comes out as article "7701" on the page, without its first letter.
  coded.link = "A7701";
  // No building code is set here, so the builder must also accept the zeros shown in its place.
  PreparedListing uncoded = at("대치동", "3-1", -1, 130);
  uncoded.link = "A3101";
  listings.push_back(coded);
  listings.push_back(uncoded);
  ASSERT_EQ(check(), UpdateOutcome::shown);

  parvela::testing::ScriptedUi ui;
  std::ostringstream map_console;
  maps::testing::RecordingPublisher publisher;
  maps::MapPages pages(ui, publisher, maps::testing::test_settings(), map_console);
  const std::string page = pages.update_map_page(map_rows.at(0)).html;
  EXPECT_EQ(map_console.str(), "");  // no row skipped by the builder's guard
  const nlohmann::json data = maps::testing::page_data(page);
  std::vector<std::string> shown;
  for (size_t m = 0; m < data["columns"]["lat"].size(); ++m) {
    const nlohmann::json texts = maps::testing::marker_texts(data, m);
    shown.push_back(texts["article"].get<std::string>() + " " + texts["building_code"].get<std::string>() + " " +
                    texts["location"].get<std::string>() + " " + texts["lot"].get<std::string>() + " " +
                    texts["floor"].get<std::string>());
  }
  // Sorted so that the comparison does not depend on the order of the markers.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"3101 000000000000 대치동 3-1 -1", "7701 1168010100 삼성동 77 5"}));
}

TEST_F(NewListingCheckTest, TheRewriteKeepsTheStoredRowsFirstThenAddsTheCurrentOnes) {
  // Stored rows in an order of their own, one place no longer listed, lot
  // numbers of digits only, and a row without a lot number.
  write_file(snapshot_path(), "소재지\t지번\t해당층\n청담동\t1\t1\n역삼동\t123\t3\n논현동\t5-1\t2\n삼성동\t\t2\n");
  // Floor 3.2 counts as 3, so 역삼동 123 matches its stored row and is not new. The listing without a
  // dong is new to the snapshot but does not reach the map.
  listings = {at("역삼동", "123", 3.2), at("역삼동", "20", 4), at("논현동", "5-1", 2, 300), at("개포동", "7", 1, 150),
              at("", "8", 1, 160)};

  EXPECT_EQ(check(), UpdateOutcome::shown);
  EXPECT_EQ(shown(col::location), (std::vector<std::string>{"개포동", "역삼동"}));
  EXPECT_EQ(shown(col::lot_number), (std::vector<std::string>{"7", "20"}));
  // The four stored rows keep their order, even 청담동, which is no longer listed. The new ones
  // follow sorted by location, with the empty location last.
  EXPECT_EQ(snapshot(), lines({"소재지\t지번\t해당층", "청담동\t1\t1", "역삼동\t123\t3", "논현동\t5-1\t2",
                               "삼성동\t\t2", "개포동\t7\t1", "역삼동\t20\t4", "\t8\t1"}));
  // The rewrite leaves no other file behind in the home folder.
  EXPECT_EQ(names_in(home), (std::vector<std::string>{"update"}));
}

TEST_F(NewListingCheckTest, ALotNumberWithASpaceStaysOneLotNumber) {
  save();
  const std::string before = snapshot();
  listings.push_back(at("역삼동", "산 12-3", 2, 140));
  listings.push_back(at("역삼동", "산 12", 3, 150));
  EXPECT_EQ(check(), UpdateOutcome::shown);
  // Sorted by lot number: "산 12" comes first although it was added second.
  EXPECT_EQ(shown(col::lot_number), (std::vector<std::string>{"산 12", "산 12-3"}));
  EXPECT_EQ(shown(col::floor), (std::vector<std::string>{"3", "2"}));
  EXPECT_EQ(snapshot(), before + "역삼동\t산 12\t3" + kLineEnd + "역삼동\t산 12-3\t2" + kLineEnd);
  EXPECT_EQ(check(), UpdateOutcome::nothing_new);
}

TEST_F(NewListingCheckTest, FailuresAreErrorsAndLeaveTheSnapshotAsItWas) {
  EXPECT_THROW(check(), ConditionError);  // no snapshot file
  EXPECT_THROW(check("메모briefing.txt"), ConditionError);
  save();
  const std::string before = snapshot();
  // Without a new listing the map would not be called and could not fail.
  listings.push_back(at("삼성동", "1", 1));
  map_fails = true;
  EXPECT_THROW(check(), std::runtime_error);
  // The snapshot is written after the map, so a listing that was never shown stays new for the
  // next check.
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(map_rows.empty());
  EXPECT_EQ(names_in(home), (std::vector<std::string>{"update"}));
}

// A snapshot without its header line would read as no rows and show every
// listing as new; it cannot be read instead, and stays as it was.
TEST_F(NewListingCheckTest, ASnapshotWithoutItsHeaderLineCannotBeRead) {
  save();
  const struct {
    const char* what;
    std::string bytes;
    bool readable;
  } cases[] = {
      {"an empty file", "", false},
      {"an empty first line", "\n", false},
      {"an empty first line ended as on Windows", "\r\n", false},
      {"an empty first line before rows", "\n역삼동\t9\t3\n", false},
      {"the header alone", "소재지\t지번\t해당층\n", true},
      {"the header without a line end", "소재지\t지번\t해당층", true},
  };
  for (const auto& c : cases) {
    // Overwrites whatever the case before left, including the snapshot rewritten by a readable
    // case.
    parvela::testing::write_file(snapshot_path(), c.bytes);
    map_rows.clear();
    if (c.readable) {
      EXPECT_EQ(check(), UpdateOutcome::shown) << c.what;  // every listing is new to a snapshot of no rows
      continue;
    }
    try {
      check();
      ADD_FAILURE() << c.what << " was read";
    } catch (const ConditionError& error) {
      EXPECT_NE(std::string(error.what()).find("no header line in the snapshot file"), std::string::npos) << c.what;
      EXPECT_EQ(error.window_text(), "조건의 스냅숏 파일을 읽을 수 없습니다 (" + snapshot_file_name(entry) + ")");
    }
    // A refused file must stay byte for byte, not be replaced by a fresh snapshot.
    EXPECT_EQ(snapshot(), c.bytes) << c.what;
    EXPECT_TRUE(map_rows.empty()) << c.what;
  }
}

TEST_F(NewListingCheckTest, FailuresAreToldInKoreanInTheWindow) {
  try {
    check();
    ADD_FAILURE() << "a missing snapshot was read";
  } catch (const ConditionError& error) {
    // The window text names the snapshot file, not the selected entry.
    EXPECT_EQ(error.window_text(), "조건의 스냅숏 파일이 없습니다 (" + snapshot_file_name(entry) + ")");
  }
  try {
    check("메모briefing.txt");
    ADD_FAILURE() << "an entry without bounds was read";
  } catch (const ConditionError& error) {
    // Here the name itself cannot be parsed, so the text quotes the entry as it was selected.
    EXPECT_EQ(error.window_text(), "저장된 조건 이름을 읽을 수 없습니다 (\"메모briefing.txt\")");
  }
}

}  // namespace
}  // namespace parvela::listings
