/*
 * Checks the way from a filled-in search form to the table handed to the map. rows_for_search_map
 * reads the bounds, selects the listings, asks the prompt for description words and narrows the
 * rows by them; rows_for_condition_search does the selecting alone, from ranges already read. The
 * fixture's listings come with default values, so a case states just the fields it is about, and
 * the link column tells which rows came through. Further tests cover the joined estimates and
 * parking counts, listings counted as one, prepared indexes that must not change a result, and
 * tables without rows.
 */
#include "listings/search/listing_search.h"

#include <gtest/gtest.h>

#include <sstream>

#include "listings/search/search_rows.h"
#include "support/listing_tables_fixture.h"
#include "support/table_builders.h"
#include "table/concatenate.h"

namespace parvela::listings {
namespace {

using fixtures::wide_form;
using table::ColumnName;
using table::fixtures::texts_of;
using testing::PreparedListing;

// A cancelled prompt, so nothing is narrowed by description and a case shows the effect of the
// form alone. It makes the search print one line, which the test over the form cases expects.
const DescriptionPrompt kCancel = [] { return std::optional<std::string>(); };

struct FormCase {
  const char* what;
  SearchForm form;
  std::vector<PreparedListing> listings;
  // Compared as a list, so the order of the rows counts as well.
  std::vector<std::string> shown;  // links of the rows handed to the map
};

// After the first case, which uses an empty form, each case starts from wide_form and changes at
// most one group of entries, so that a failure points to one rule.
std::vector<FormCase> form_cases() {
  std::vector<FormCase> cases;
  // 1 to 1.2 평 and 1 to 1.2 만원: only tiny, cheap spaces pass NOC 3 to 200.
  cases.push_back({"all entries empty, nothing selected",
                   SearchForm{},
                   {{.link = "tiny", .area = 1.0, .rent = 1, .fee = 0.1, .road = "이면도로", .floor_type = "전"},
                    {.link = "dear", .area = 1.0, .rent = 1, .fee = 0.3},
                    {.link = "large", .area = 7.3, .rent = 1, .fee = 0.1},
                    {.link = "untyped", .area = 1.0, .rent = 1, .fee = 0.1, .floor_type = table::Value()}},
                   {"tiny"}});
  // At 3.3 m2 to the pyeong the edges lie at 49 and 61. 161.7 gives 49 and passes, 161.6 gives
  // 48.97 and does not; 201.29 gives 60.997 and passes, 201.31 gives 61.003 and does not. A
  // minimum of 50 thus admits one pyeong less, and an empty maximum still sets an upper limit.
  cases.push_back({"area minimum 50, maximum empty",
                   wide_form(),
                   {{.link = "low edge", .area = 161.7},
                    {.link = "under", .area = 161.6},
                    {.link = "high edge", .area = 201.29},
                    {.link = "over", .area = 201.31}},
                   {"low edge", "high edge"}});
  SearchForm main_road = wide_form();
  // A main road is whatever is neither the exact back-street text nor the exact text for a missing
  // road name. That is why "이면도로 옆", which merely begins like a back street, is shown.
  main_road.street = {.back_street = false, .main_road = true};
  cases.push_back({"only 대로변",
                   main_road,
                   {{.link = "back", .road = "이면도로"},
                    {.link = "none", .road = "도로명주소없음"},
                    {.link = "road", .road = "테헤란로 1"},
                    {.link = "not exactly back", .road = "이면도로 옆"}},
                   {"road", "not exactly back"}});
  SearchForm both_streets = wide_form();
  // With both streets selected the road no longer filters, so even a listing without a road name
  // appears, which the main-road selection alone leaves out.
  both_streets.street = {.back_street = true, .main_road = true};
  cases.push_back({"both streets",
                   both_streets,
                   {{.link = "back", .road = "이면도로"}, {.link = "none", .road = "도로명주소없음"}},
                   {"back", "none"}});
  SearchForm two_types = wide_form();
  // Two selected types act like all three: the whole-building listing is shown although its box is
  // not ticked. A listing without a type is still left out.
  two_types.floor_types = {.single = true, .multi = true, .whole_building = false};
  cases.push_back({"단층 and 연층 give all three",
                   two_types,
                   {{.link = "single", .floor_type = "단층"},
                    {.link = "multi", .floor_type = "연층"},
                    {.link = "whole", .floor_type = "전"},
                    {.link = "untyped", .floor_type = table::Value()}},
                   {"single", "multi", "whole"}});
  SearchForm whole_only = wide_form();
  // A single selected type does filter, in contrast to the case before.
  whole_only.floor_types = {.single = false, .multi = false, .whole_building = true};
  cases.push_back({"통임대(0층) alone",
                   whole_only,
                   {{.link = "single", .floor_type = "단층"}, {.link = "whole", .floor_type = "전"}},
                   {"whole"}});
  SearchForm crossed = wide_form();
  // Crossed bounds are not swapped: 200 lies between 100 and 300 and is still not shown. The
  // search succeeds with no rows instead of ending with an error.
  crossed.ranges.fee_min = "300";
  crossed.ranges.fee_max = "100";
  cases.push_back({"fee minimum 300 over maximum 100",
                   crossed,
                   {{.link = "a", .rent = 200, .fee = 0.0}, {.link = "b", .rent = 90, .fee = 0.0}},
                   {}});
  SearchForm from_zero = wide_form();
  // The entered minimum of 0 would admit an area of 0, so its absence comes from a rule of its own
  // and not from the range.
  from_zero.ranges.m2_min = "0";
  from_zero.ranges.m2_max = "1000";
  cases.push_back(
      {"area 0 is never shown", from_zero, {{.link = "zero", .area = 0.0}, {.link = "some", .area = 100.0}}, {"some"}});
  SearchForm floors = wide_form();
  // Both entries are read as whole numbers despite the blanks and the plus sign, and both bounds
  // are inclusive: floors -1 and 2 stay, -2 and 3 go.
  floors.ranges.floor_min = " -1 ";
  floors.ranges.floor_max = "+2";
  cases.push_back({"floor bounds with sign and blanks",
                   floors,
                   {{.link = "b2", .floor = -2},
                    {.link = "b1", .floor = -1},
                    {.link = "f2", .floor = 2},
                    {.link = "f3", .floor = 3}},
                   {"b1", "f2"}});
  return cases;
}

TEST(ListingSearchTest, FormsSelectTheListingsTheirRangesAndSelectionsAdmit) {
  for (const FormCase& c : form_cases()) {
    std::ostringstream console;
    const auto rows = rows_for_search_map(fixtures::tables_of(c.listings), c.form, kCancel, console);
    ASSERT_TRUE(rows) << c.what << ": " << console.str();
    EXPECT_EQ(texts_of(*rows, col::listing_link), c.shown) << c.what;
    // The line of the cancelled prompt and nothing else; a complaint about a bound would show up
    // here.
    EXPECT_EQ(console.str(), "검색어가 없습니다.\n") << c.what;
  }
}

// "-" and "1e3" are accepted while typing, as the entry check's tests show, but a bound has to be
// a whole number by the time the search runs.
TEST(ListingSearchTest, ABoundThatIsNotAWholeNumberEndsTheSearchBeforeThePrompt) {
  for (const char* entry : {"12.5", "-", "1e3"}) {
    SearchForm form = wide_form();
    form.ranges.noc_max = entry;
    // Set by the prompt itself. It must stay false, so that nobody is asked for words for a search
    // that cannot run.
    bool asked = false;
    std::ostringstream console;
    const auto rows = rows_for_search_map(
        fixtures::tables_of({{.link = "a"}}), form,
        [&] {
          asked = true;
          return std::optional<std::string>();
        },
        console);
    EXPECT_FALSE(rows) << entry;
    EXPECT_FALSE(asked) << entry;
    // The message quotes the refused entry, which tells the user which text to correct.
    EXPECT_NE(console.str().find(std::string("'") + entry + "'"), std::string::npos) << console.str();
  }
}

TEST(ListingSearchTest, RowsForTheMapHoldTheFourteenColumnsAsTextsThenTheParkingCounts) {
  // The second listing's lot, "7", has neither an estimate nor a parking record, so its row shows
  // what the joins leave for a listing they do not match.
  const auto tables = fixtures::tables_of(
      {{.link = "a", .area = 180.0, .rent = 400, .fee = 20.5}, {.link = "b", .lot = "7", .floor = -1, .area = 178.0}});
  const table::Table rows = rows_for_condition_search(tables, search_ranges(wide_form().ranges), {}, {});
  std::vector<std::string> expected_names;
  // Taken from search_row_columns, so the expected order follows the one the search itself uses;
  // just the parking names are spelled out.
  for (const ColumnName& name : search_row_columns()) expected_names.push_back(name.display());
  // The parking table's other columns, then the two sums.
  for (const char* name : {"옥내자주식", "옥외자주식", "옥내기계식", "옥외기계식", "자주식주차", "기계식주차"})
    expected_names.push_back(name);
  EXPECT_EQ(table::fixtures::names_of(rows), expected_names);
  EXPECT_EQ(texts_of(rows, col::location), (std::vector<std::string>{"역삼동", "역삼동"}));
  EXPECT_EQ(texts_of(rows, col::deposit), (std::vector<std::string>{"5000", "5000"}));
  EXPECT_EQ(texts_of(rows, col::maintenance_fee), (std::vector<std::string>{"20.5", "20.0"}));
  // The area is cut, not rounded: 178 / 3.3 is 53.9 and reads "53".
  EXPECT_EQ(texts_of(rows, col::exclusive_area), (std::vector<std::string>{"54", "53"}));  // 54.5, 53.9
  EXPECT_EQ(texts_of(rows, col::floor), (std::vector<std::string>{"3", "-1"}));
  EXPECT_EQ(texts_of(rows, col::first_upload), (std::vector<std::string>{"2024-03-01 00:00:00", "nan"}));
  EXPECT_EQ(texts_of(rows, col::estimated_contract), (std::vector<std::string>{"2024-06", "nan"}));
  // Missing parking counts become 0.0, unlike the missing dates above, which stay "nan".
  EXPECT_EQ(texts_of(rows, col::self_park_spaces), (std::vector<std::string>{"5.0", "0.0"}));
  EXPECT_EQ(table::fixtures::labels_of(rows), (table::fixtures::LabelList{0, 1}));
}

TEST(ListingSearchTest, ARowMatchingTwoEstimatesOccursTwiceAndAnEmptyEstimateTableAddsMissingDates) {
  ListingTables tables = fixtures::tables_of({{.link = "a"}});
  // Both estimates name the listing's dong, lot and floor and differ in their dates, so the join
  // gives the listing one row for each.
  tables.CEL = table::build_from_records({{{col::location, "역삼동"},
                                           {col::lot_number, "1-1"},
                                           {col::floor, 3},
                                           {col::first_upload, "2024-03-01"},
                                           {col::estimated_contract, "x"}},
                                          {{col::location, "역삼동"},
                                           {col::lot_number, "1-1"},
                                           {col::floor, 3},
                                           {col::first_upload, "2024-04-02"},
                                           {col::estimated_contract, "y"}}});
  const SearchRanges ranges = search_ranges(wide_form().ranges);
  EXPECT_EQ(texts_of(rows_for_condition_search(tables, ranges, {}, {}), col::estimated_contract),
            (std::vector<std::string>{"x", "y"}));
  // The columns are kept without rows, because the join still has to find them by name. The
  // listing must then survive with missing dates.
  std::vector<table::NamedColumn> no_rows;
  for (std::string_view name : {col::location, col::lot_number, col::floor, col::first_upload, col::estimated_contract})
    no_rows.push_back({ColumnName(name), table::Column()});
  tables.CEL = table::Table(std::move(no_rows));
  const table::Table rows = rows_for_condition_search(tables, ranges, {}, {});
  EXPECT_EQ(texts_of(rows, col::first_upload), std::vector<std::string>{"nan"});
  EXPECT_EQ(texts_of(rows, col::estimated_contract), std::vector<std::string>{"nan"});
}

TEST(ListingSearchTest, EqualRentFloorApprovalAndFootprintCountAsOneListingAcrossBuildings) {
  // The first two share rent, floor, approval year and footprint, so they count as one although
  // dong and lot differ, and the later one remains. The third differs in its floor and the fourth
  // in its year, which is enough to keep them.
  const auto tables = fixtures::tables_of({{.link = "역삼", .approval = "2001"},
                                           {.link = "삼성", .dong = "삼성동", .lot = "2-2", .approval = "2001"},
                                           {.link = "other floor", .dong = "삼성동", .floor = 4, .approval = "2001"},
                                           {.link = "other year", .approval = "2002"}});
  const table::Table rows = rows_for_condition_search(tables, search_ranges(wide_form().ranges), {}, {});
  EXPECT_EQ(texts_of(rows, col::listing_link), (std::vector<std::string>{"삼성", "other floor", "other year"}));
}

// Every column of the rows in text form, in order.
std::vector<std::vector<std::string>> every_column(const table::Table& rows) {
  std::vector<std::vector<std::string>> columns;
  for (const table::NamedColumn& c : rows.columns()) {
    // The name leads each list, so a renamed or reordered column fails the comparison as well as a
    // changed value.
    columns.push_back({c.name.display()});
    for (const std::string& text : texts_of(rows, c.name.display())) columns.back().push_back(text);
  }
  return columns;
}

TEST(ListingSearchTest, TablesIndexedForSearchesGiveTheRowsOfTablesWithoutIndexes) {
  ListingTables plain = fixtures::tables_of({{.link = "역삼", .approval = "2001"},
                                             {.link = "삼성", .dong = "삼성동", .lot = "2-2", .approval = "2001"},
                                             {.link = "other floor", .floor = 4},
                                             {.link = "again", .rent = 500}},
                                            {{.text = "역세권 코너", .link = "d"}});
  plain.CEL = table::concatenate({plain.CEL, plain.CEL}, table::Labels::renumber);  // two estimates of one floor
  // Copied before the indexes are built, so plain stays without them and gives the rows to compare
  // with.
  ListingTables indexed = plain;
  index_for_searches(indexed);
  // Indexes of tables of other sizes are not used, or refused by the join.
  ListingTables stale = indexed;
  // Three of the four listings in another order, and one estimate instead of two, while the
  // indexes copied along still describe the former tables.
  stale.data_base = plain.data_base.take_rows(std::vector<size_t>{3, 1, 0});
  stale.CEL = plain.CEL.take_rows(std::vector<size_t>{1});
  ListingTables stale_plain = stale;
  // The same changed tables with both indexes cleared, as the reference for the last comparison.
  stale_plain.CEL_index = {};
  stale_plain.data_base_first_of_kind = {};
  // Once without words and once with, so the indexed tables are compared with and without the
  // narrowing step.
  for (const std::optional<std::string>& words : {std::optional<std::string>(), std::optional<std::string>("코너")}) {
    std::ostringstream console;
    const auto prompt = [&] { return words; };
    const auto expected = rows_for_search_map(plain, wide_form(), prompt, console);
    const auto found = rows_for_search_map(indexed, wide_form(), prompt, console);
    ASSERT_TRUE(expected && found) << console.str();
    EXPECT_EQ(every_column(*found), every_column(*expected));
    // Guards against two empty tables passing as equal: at least four rows without words, at least
    // one with.
    EXPECT_GE(expected->row_count(), words ? 1u : 4u);
  }
  const SearchRanges ranges = search_ranges(wide_form().ranges);
  // An estimate index whose size does not fit its table is refused by the join instead of giving
  // wrong rows.
  EXPECT_THROW(rows_for_condition_search(stale, ranges, {}, {}), table::TableError);  // CEL_index of 2 rows
  // With the estimate index gone, the index of the listings is still the old one, for four rows
  // where there are three. It must be left unused, so the result equals that of the tables without
  // indexes.
  stale.CEL_index = {};
  EXPECT_EQ(every_column(rows_for_condition_search(stale, ranges, {}, {})),
            every_column(rows_for_condition_search(stale_plain, ranges, {}, {})));
}

// The tables of files that gave no rows: their columns, without rows.
table::Table without_rows(const table::Table& columns_of) {
  std::vector<table::NamedColumn> columns;
  // The names are kept because the search looks its columns up by name and would fail on a table
  // without them.
  for (const table::NamedColumn& c : columns_of.columns()) columns.push_back({c.name, table::Column()});
  return table::Table(std::move(columns));
}

TEST(ListingSearchTest, ListingsAndDescriptionsWithoutRowsGiveAnEmptyTableForTheMap) {
  ListingTables tables = fixtures::tables_of({{.link = "a"}}, {{.text = "역세권", .link = "d"}});
  tables.data_base = without_rows(tables.data_base);
  // Without listings every hit stands alone.
  for (const auto& [words, shown] : {std::pair{std::optional<std::string>(), std::vector<std::string>{}},
                                     std::pair{std::optional<std::string>("역세권"), std::vector<std::string>{"d"}}}) {
    std::ostringstream console;
    const auto rows = rows_for_search_map(
        tables, wide_form(), [&] { return words; }, console);
    ASSERT_TRUE(rows) << console.str();
    EXPECT_EQ(texts_of(*rows, col::listing_link), shown);
    // The parking columns must be there even when no row is, as the table goes on to the map in
    // the same shape.
    EXPECT_TRUE(rows->has_column(ColumnName(col::self_park_spaces)));
  }
  tables.detail_database = without_rows(tables.detail_database);
  // Emptied together with the table so that the two stay in step. Empty texts are a valid column
  // without rows, whereas nullopt would mean that the description column is missing, which
  // detail_search refuses.
  tables.detail_descriptions = table::PackedTexts();
  std::ostringstream console;
  const auto rows = rows_for_search_map(
      tables, wide_form(), [] { return std::string("역세권"); }, console);
  ASSERT_TRUE(rows) << console.str();
  EXPECT_EQ(rows->row_count(), 0u);
}

}  // namespace
}  // namespace parvela::listings
