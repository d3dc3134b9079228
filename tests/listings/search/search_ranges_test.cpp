/*
 * Checks the path of a search from typed text to a row filter. search_ranges turns optional text
 * entries into numeric bounds or throws SearchInputError, range_condition applies the bounds to a
 * table, and full_condition adds a street pattern and a set of floor types. The filter tests build
 * small tables with listings and read the result through passing, which gives one number per row,
 * so the expected vectors follow the order in which the rows are written.
 */
#include "listings/search/search_ranges.h"

#include <gtest/gtest.h>

#include "listings/search/search_bounds_text.h"
#include "listings/tables/columns.h"
#include "support/table_builders.h"
#include "table/building.h"
#include "table/text_form.h"

namespace parvela::listings {
namespace {

using table::ColumnName;
using table::Record;
using table::Value;

// An empty maximum of area or fee is 1.2 times its minimum, typed or default: 1 gives 1.2 and 50
// gives 60. Floor and NOC fall back on fixed limits. Blanks around a number are ignored.
TEST(SearchRangesTest, EmptyEntriesTakeTheSearchDefaults) {
  const SearchRanges r = search_ranges({});
  EXPECT_EQ(r.m2_min, 1);
  EXPECT_DOUBLE_EQ(r.m2_max, 1.2);
  EXPECT_EQ(r.fee_min, 1);
  EXPECT_DOUBLE_EQ(r.fee_max, 1.2);
  EXPECT_EQ(r.floor_min, -99);
  EXPECT_EQ(r.floor_max, 99);
  EXPECT_EQ(r.noc_min, 3);
  EXPECT_EQ(r.noc_max, 200);
  RangeEntries entries;
  entries.m2_min = " 50 ";
  entries.floor_min = "-3";
  const SearchRanges s = search_ranges(entries);
  EXPECT_EQ(s.m2_max, 60.0);
  EXPECT_EQ(s.floor_min, -3);
}

TEST(SearchRangesTest, EntriesThatAreNotWholeNumbersAreRefused) {
  // A lone blank is refused although an empty entry takes a default, and "1e3" is refused although
  // its value is whole.
  for (const char* text : {"12.5", "-", "1e3", "abc", " "}) {
    RangeEntries entries;
    entries.fee_max = text;
    EXPECT_THROW(search_ranges(entries), SearchInputError) << text;
  }
}

TEST(SearchRangesTest, ARefusedBoundIsNamedInTheWindowAndKeepsItsConsoleLine) {
  // Each of the eight entries is refused once, which ties it to its own label. The window quotes
  // the text as typed, leading blank included. A plus sign is accepted, so "+18446744073709551616"
  // fails for its size, not its form.
  const struct {
    std::string RangeEntries::*entry;
    const char* text;
    const char* window;
  } cases[] = {
      {&RangeEntries::m2_min, "12.5", "필요면적 최솟값: 정수가 아닙니다 (\"12.5\")"},
      {&RangeEntries::fee_max, "1e12", "임대료 최댓값: 정수가 아닙니다 (\"1e12\")"},
      {&RangeEntries::floor_min, "-", "층 최솟값: 정수가 아닙니다 (\"-\")"},
      {&RangeEntries::noc_max, "9223372036854775808", "NOC 최댓값: 너무 큽니다 (\"9223372036854775808\")"},
      {&RangeEntries::floor_max, " -9223372036854775809", "층 최댓값: 너무 작습니다 (\" -9223372036854775809\")"},
      {&RangeEntries::m2_max, "+18446744073709551616", "필요면적 최댓값: 너무 큽니다 (\"+18446744073709551616\")"},
      {&RangeEntries::fee_min, "1 2", "임대료 최솟값: 정수가 아닙니다 (\"1 2\")"},
      {&RangeEntries::noc_min, "x", "NOC 최솟값: 정수가 아닙니다 (\"x\")"},
  };
  for (const auto& c : cases) {
    RangeEntries entries;
    entries.*c.entry = c.text;
    try {
      search_ranges(entries);
      // Without this line a bound that is read instead of refused would pass unnoticed.
      ADD_FAILURE() << c.text << " was read";
    } catch (const SearchInputError& error) {
      EXPECT_EQ(error.window_text(), c.window);
      EXPECT_EQ(std::string(error.what()), std::string("invalid literal for a whole number: '") + c.text + "'");
    }
  }
  // The largest and smallest 64-bit numbers are still bounds.
  RangeEntries extremes;
  extremes.noc_max = "9223372036854775807";
  extremes.floor_min = "-9223372036854775808";
  // As a double this literal rounds to 9223372036854775808, so the check shows that the entry is
  // accepted but can't tell the two neighbours apart; the noc_max case above marks the limit.
  EXPECT_EQ(search_ranges(extremes).noc_max, 9223372036854775807.0);
  EXPECT_EQ(search_ranges(extremes).floor_min, -9223372036854775808.0);
}

// One listing per row: rent, fee, exclusive area (m2), floor.
table::Table listings(const std::vector<std::vector<Value>>& rows) {
  // A row needs six values, since the indexes are not checked: road address and floor type follow
  // the four named above.
  std::vector<Record> records;
  for (const auto& row : rows) {
    records.push_back({{ColumnName(col::rent), row[0]},
                       {ColumnName(col::maintenance_fee), row[1]},
                       {ColumnName(col::exclusive_area), row[2]},
                       {ColumnName(col::floor), row[3]},
                       {ColumnName(col::road_address), row[4]},
                       {ColumnName(col::floor_type), row[5]}});
  }
  return table::build_from_records(records);
}

std::vector<uint8_t> passing(const table::Condition& c) { return table::fixtures::rows_of(c); }

TEST(SearchRangesTest, RangePredicateWidensTheAreaByOnePyeongAndComputesTheNoc) {
  RangeEntries entries;
  entries.m2_min = "50";  // 49 x 3.3 = 161.7 m2 up to 61.0 x 3.3 = 201.3 m2
  entries.fee_min = "100";
  entries.fee_max = "1000";
  const auto table = listings({
      {Value(400), Value(50.5), Value(161.7), Value(3), Value("이면도로"), Value("단층")},  // lower area edge
      {Value(400), Value(50.5), Value(161.6), Value(3), Value("이면도로"), Value("단층")},  // just below
      {Value(400), Value(50.0), Value(201.2), Value(3), Value("이면도로"),
       Value("단층")},  // under 61 x 3.3 (201.29999999999998)
      {Value(400), Value(), Value(180.0), Value(3), Value("이면도로"), Value("단층")},       // missing fee
      {Value(900), Value(101.0), Value(180.0), Value(3), Value("이면도로"), Value("단층")},  // fee over max
      {Value(400), Value(0), Value(0.0), Value(3), Value("이면도로"), Value("단층")},        // area 0
      {Value(4), Value(0), Value(180.0), Value(3), Value("이면도로"), Value("단층")},        // fee under min
  });
  // Rent and fee are added before the comparison: 900 + 101 = 1001 exceeds 1000 though the rent
  // alone would not. A missing fee drops the row even with a rent of 400.
  EXPECT_EQ(passing(range_condition(table, search_ranges(entries))), (std::vector<uint8_t>{1, 0, 1, 0, 0, 0, 0}));
}

TEST(SearchRangesTest, StreetPatternsAndFloorTypeSets) {
  EXPECT_EQ(street_pattern({true, false}), "이면도로");
  // The $ inside the lookahead limits the rejection to two exact texts; a longer address that
  // begins with one of them still matches.
  EXPECT_EQ(street_pattern({false, true}), "^(?!이면도로$|도로명주소없음$).*");
  EXPECT_EQ(street_pattern({true, true}), ".*");
  EXPECT_EQ(street_pattern({false, false}), ".*");
  const std::vector<std::string> all{"단층", "연층", "전"};
  EXPECT_EQ(floor_type_set({true, false, false}), std::vector<std::string>{"단층"});
  EXPECT_EQ(floor_type_set({false, false, true}), std::vector<std::string>{"전"});
  // Two selected types widen the set to all three, not to the two.
  EXPECT_EQ(floor_type_set({true, true, false}), all);
  EXPECT_EQ(floor_type_set({}), all);

  RangeEntries entries;
  // The 180 m2 rows need an area entry: the default maximum 1.2, widened by one, ends at 2.2 x 3.3
  // = 7.26 m2.
  entries.m2_min = "50";
  entries.fee_min = "100";
  entries.fee_max = "1000";
  const auto table = listings({
      {Value(400), Value(0), Value(180.0), Value(3), Value("이면도로"), Value("단층")},
      {Value(400), Value(0), Value(180.0), Value(3), Value("도로명주소없음"), Value("연층")},
      {Value(400), Value(0), Value(180.0), Value(3), Value("서울 강남구 테헤란로 1"), Value("전")},
      {Value(400), Value(0), Value(180.0), Value(3), Value("서울 강남구 테헤란로 2"), Value()},
  });
  const SearchRanges ranges = search_ranges(entries);
  // Row 4 passes the street pattern but has no floor type, so even the full set leaves it out.
  EXPECT_EQ(passing(full_condition(table, ranges, street_pattern({false, true}), all)),
            (std::vector<uint8_t>{0, 0, 1, 0}));
  EXPECT_EQ(passing(full_condition(table, ranges, street_pattern({true, false}), all)),
            (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(passing(full_condition(table, ranges, ".*", {"연층"})), (std::vector<uint8_t>{0, 1, 0, 0}));
}

// The one line a map page shows of its search: the bounds as the search
// reads them (defaults filled in) and the selections.
TEST(SearchBoundsText, BoundsAndSelectionsInOneLine) {
  struct Case {
    RangeEntries entries;
    StreetSelection street;
    FloorTypeSelection floor_types;
    std::string text;
  };
  // Entries are filled by position, minimum then maximum of area, fee, floor and NOC, so
  // reordering the fields of RangeEntries would shift the bounds. The area is shown before its
  // widening: 50~60, not 49~61.
  const std::vector<Case> cases = {
      {{}, {}, {}, "전용 1~1.2평 · 월 1~1.2만원 · 층 -99~99 · NOC 3~200 · 도로 전체 · 층 유형 전체"},
      {{"50", "", "300", "800", "-1", "5", "10", "40"},
       {true, false},
       {false, true, false},
       "전용 50~60평 · 월 300~800만원 · 층 -1~5 · NOC 10~40 · 이면 · 연층"},
      {{"20", "42", "", "", "", "", "", ""},
       {false, true},
       {true, true, false},
       "전용 20~42평 · 월 1~1.2만원 · 층 -99~99 · NOC 3~200 · 대로변 · 층 유형 전체"},
      {{}, {true, true}, {false, false, true}, "전용 1~1.2평 · 월 1~1.2만원 · 층 -99~99 · NOC 3~200 · 도로 전체 · 전"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(search_bounds_text(search_ranges(c.entries), c.street, c.floor_types), c.text);
  }
}

}  // namespace
}  // namespace parvela::listings
