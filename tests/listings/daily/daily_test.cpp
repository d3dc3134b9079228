// The 신규매물 list and one day's rows for the new-listings map: the days
// listed from the Gangnam keys, the three district files of a day, the
// listing texts, the floor types classed again with the daily thresholds,
// and the texts the map reads.
#include <gtest/gtest.h>

#include <sstream>

#include "listings/daily/daily_rows.h"
#include "listings/daily/day_list.h"
#include "listings/tables/columns.h"
#include "support/listing_files.h"
#include "support/memory_bucket.h"
#include "support/table_builders.h"
#include "table/building.h"

namespace parvela::listings {
namespace {

using table::ColumnName;
using table::Table;
using table::Value;
using testing::Listing;
using testing::MemoryBucket;
using Texts = std::vector<std::string>;

TEST(DayList, NoKeysGiveNoEntries) { EXPECT_TRUE(day_list_entries({}).empty()); }

TEST(DayList, FifteenGreatestGangnamDatesFirstAndDistinct) {
  // None of the first four keys may add an entry: two are not day files, and the other two belong
  // to other districts although their dates are the latest. The .xls key repeats a date that the
  // loop adds as .xlsx, so it tests that dates are distinct.
  Texts keys = {"new/", "new/readme.txt", "new/(buk)new2025.12.31.xlsx", "new/(dong)new2025.12.30.xlsx",
                "new/(nam)new2025.11.05.xls"};
  // Days are padded to two digits, so that text order and date order agree.
  for (int day = 1; day <= 20; ++day) {
    const std::string date = "2025.11." + std::string(day < 10 ? "0" : "") + std::to_string(day);
    keys.push_back("new/(buk)new" + date + ".xlsx");
    keys.push_back("new/(nam)new" + date + ".xlsx");
  }
  Texts expected;
  // Days 20 down to 6 are the fifteen greatest of the twenty; 5 to 1 fall off the end.
  for (int day = 20; day >= 6; --day)
    expected.push_back("2025.11." + std::string(day < 10 ? "0" : "") + std::to_string(day) + " 신규매물");
  EXPECT_EQ(day_list_entries(keys), expected);
}

TEST(DayList, DateTextFollowsTheLastNewWithoutTheExtension) {
  // In "newnew7" the date starts after the second "new", which leaves 7. With ".old.xlsx" the last
  // extension alone is cut, so ".old" stays. A key without any dot gives an empty date text but
  // still an entry.
  const std::pair<std::string, std::string> cases[] = {{"new/(nam)new2025.12.01.xlsx", "2025.12.01 신규매물"},
                                                       {"new/(nam)newnew7.xlsx", "7 신규매물"},
                                                       {"new/(nam)new2025.12.01.old.xlsx", "2025.12.01.old 신규매물"},
                                                       {"new/(nam)new20251201", " 신규매물"}};
  for (const auto& [key, entry] : cases) EXPECT_EQ(day_list_entries({key}), Texts{entry}) << key;
}

// A day file: the listing column, named by the number 0, and one other.
std::string day_file(const Texts& listings) {
  // The first header cell must be a number, because the listing column is looked up under the
  // number 0 and not the text "0". An empty list leaves the header row alone.
  std::vector<std::vector<Value>> rows{{Value(0), Value("비고")}};
  for (const std::string& text : listings) rows.push_back({Value(text), Value("신규")});
  return testing::workbook(rows);
}

// Goes through the table loader instead of building rows by hand, so the areas and floor types are
// the ones the loader works out.
Table data_base_of(const std::vector<Listing>& listings) {
  MemoryBucket bucket;
  bucket.put("gangnam(light).csv.gz", testing::main_file(listings));
  std::ostringstream console;
  return bucket.load(console).data_base;
}

Texts texts(const Table& t, std::string_view column) { return table::fixtures::texts_of(t.column(ColumnName(column))); }

Listing unit(std::string lot, std::string floor, std::string link) {
  Listing l;
  l.lot = std::move(lot);
  l.floor = std::move(floor);
  l.link = std::move(link);
  return l;
}

constexpr const char* kDate = "2025.12.01";
// An entry in the form the day list produces; the date in it decides which three district files
// are read.
constexpr const char* kEntry = "2025.12.01 신규매물";

// Holds a bucket and a console for one case, so files and messages do not carry over between
// cases.
struct Day {
  MemoryBucket bucket;
  std::ostringstream console;
  std::optional<Table> rows(const Table& data_base) { return daily_rows(kEntry, bucket.reader(), data_base, console); }
};

TEST(DailyRows, DistrictsInOrderAMissingFileIsLeftOutAndRowsAreLabelledAfresh) {
  Listing dong = unit("7-1", "1", "a3");
  dong.location = "서울특별시 강동구 천호동";
  const Table data_base = data_base_of({unit("1-1", "2", "a1"), unit("2-1", "3", "a2"), dong});
  Day day;
  // Stored before the Gangnam file on purpose: the rows must follow the fixed district order, not
  // the order in which the files were put.
  day.bucket.put("new/(dong)new2025.12.01.xlsx", day_file({"서울특별시 강동구 천호동 7-1 1"}));
  day.bucket.put("new/(nam)new2025.12.01.xlsx",
                 day_file({"서울특별시 강남구 역삼동 2-1 3", "서울특별시 강남구 역삼동 1-1 2"}));
  const std::optional<Table> rows = day.rows(data_base);
  ASSERT_TRUE(rows);
  EXPECT_EQ(day.console.str(), "File not found: new/(buk)new2025.12.01.xlsx\n");
  // Within a file the listing order is kept, so lot 2-1 precedes 1-1 although the main table has
  // them the other way round.
  EXPECT_EQ(texts(*rows, col::listing_link), (Texts{"a2", "a1", "a3"}));
  // Labels run on across the files instead of starting at 0 again for each.
  EXPECT_EQ(std::vector<int64_t>(rows->labels().begin(), rows->labels().end()), (std::vector<int64_t>{0, 1, 2}));
  EXPECT_EQ(rows->columns()[0].name.display(), "소재지");
  EXPECT_EQ(rows->columns()[2].name.display(), "해당층");
  EXPECT_EQ(rows->column_count(), data_base.column_count());
}

TEST(DailyRows, EndQuietlyWithoutAListingColumn) {
  const Table data_base = data_base_of({unit("1-1", "2", "a1")});
  {
    Day day;  // no files at all
    EXPECT_FALSE(day.rows(data_base));
    EXPECT_EQ(day.console.str(),
              "File not found: new/(nam)new2025.12.01.xlsx\nFile not found: new/(buk)new2025.12.01.xlsx\n"
              "File not found: new/(dong)new2025.12.01.xlsx\n");
  }
  {
    Day day;  // a header-only file adds no columns
    day.bucket.put("new/(nam)new2025.12.01.xlsx", day_file({}));
    EXPECT_FALSE(day.rows(data_base));
  }
  {
    Day day;  // the text "0" is another name than the number 0
    day.bucket.put("new/(nam)new2025.12.01.xlsx", testing::workbook({{"0"}, {"서울특별시 강남구 역삼동 1-1 2"}}));
    EXPECT_FALSE(day.rows(data_base));
  }
}

TEST(DailyRows, ListingTextWithoutAWholeFloorFails) {
  const Table data_base = data_base_of({unit("1-1", "2", "a1")});
  // The floor is the last word and must be a whole number: 2.5 is not, the second text has one
  // word too few, and 지하1 is not read as a basement here. The error leaves daily_rows, unlike the
  // quiet end without a listing column.
  for (const char* text :
       {"서울특별시 강남구 역삼동 1-1 2.5", "서울특별시 강남구 역삼동 1", "서울특별시 강남구 역삼동 1-1 지하1"}) {
    Day day;
    day.bucket.put("new/(nam)new2025.12.01.xlsx", day_file({text}));
    EXPECT_THROW(day.rows(data_base), table::TableError) << text;
  }
}

TEST(DailyRows, TwoUnitsOnOneFloorGiveTwoRowsAndAnUnmatchedListingOneWithMissingCells) {
  Listing big = unit("1-1", "2", "a1");
  big.exclusive = "100.0", big.contract = "200.0";
  const Table data_base = data_base_of({big, unit("1-1", "2", "a2"), unit("1-1", "3", "a3")});
  Day day;
  day.bucket.put("new/(nam)new2025.12.01.xlsx",
                 day_file({"서울특별시 강남구 역삼동 1-1 2", "서울특별시 강남구 역삼동 9-1 4"}));
  const std::optional<Table> rows = day.rows(data_base);
  ASSERT_TRUE(rows);
  // Lot 1-1 on floor 2 matches two units and gives a row for each, a3 on floor 3 is not asked for,
  // and lot 9-1 keeps one row without a link.
  EXPECT_EQ(texts(*rows, col::listing_link), (Texts{"a1", "a2", "nan"}));
  // The area of 100.0 is divided by 3.3, which gives 30.30. The unmatched row gets 0.0 here and
  // twelve zeros as its building code, not missing cells, while its floor 4 comes from the listing
  // text.
  EXPECT_EQ(texts(*rows, col::exclusive_area), (Texts{"30.303030303030305", "15.151515151515152", "0.0"}));
  EXPECT_EQ(texts(*rows, col::building_code), (Texts{"11680-100012345", "11680-100012345", "000000000000"}));
  EXPECT_EQ(texts(*rows, col::floor), (Texts{"2", "2", "4"}));
  // A row that matched nothing makes the money columns real.
  EXPECT_EQ(texts(*rows, col::deposit), (Texts{"5000.0", "5000.0", "nan"}));
  EXPECT_EQ(texts(*rows, col::rent), (Texts{"100.0", "100.0", "nan"}));
  EXPECT_EQ(texts(*rows, col::maintenance_fee), (Texts{"10.5", "10.5", "nan"}));
}

TEST(DailyRows, WholeNumberMoneyStaysWholeWhenEveryListingMatches) {
  const Table data_base = data_base_of({unit("1-1", "2", "a1")});
  Day day;
  day.bucket.put("new/(nam)new2025.12.01.xlsx", day_file({"서울특별시 강남구 역삼동 1-1 2"}));
  const std::optional<Table> rows = day.rows(data_base);
  ASSERT_TRUE(rows);
  // Without an unmatched row there is no missing cell, so the column keeps whole numbers and reads
  // 5000, not 5000.0.
  EXPECT_EQ(texts(*rows, col::deposit), (Texts{"5000"}));
  EXPECT_EQ(texts(*rows, col::rent), (Texts{"100"}));
}

TEST(DailyRows, FloorTypesAreClassedAgainWithTheDailyThresholds) {
  // 1.2 footprints on floor 3 of 10: "단층" for the search, "연층" here.
  Listing wide = unit("1-1", "3", "a1");
  wide.exclusive = "120.0", wide.contract = "200.0";
  // 2.2 footprints in a building of 3 floors: within one floor of the top
  // but not within half a floor, so "전" here alone, and looked up as floor 0.
  Listing tall = unit("5-1", "2", "a2");
  tall.total_floors = "3", tall.exclusive = "220.0", tall.contract = "400.0";
  Listing ground = unit("5-1", "0", "a3");
  ground.total_floors = "3";
  const Table data_base = data_base_of({wide, tall, ground, unit("5-1", "1", "a4")});
  EXPECT_EQ(texts(data_base, col::floor_type), (Texts{"단층", "연층", "nan", "단층"}));

  Day day;
  // Once classed as 전, a2 is looked up as floor 0. The text "5-1 전" therefore finds both a2 and
  // the ground unit a3, while "5-1 2" finds nothing more and gives a row without a link.
  day.bucket.put("new/(nam)new2025.12.01.xlsx",
                 day_file({"서울특별시 강남구 역삼동 1-1 3", "서울특별시 강남구 역삼동 5-1 전",
                           "서울특별시 강남구 역삼동 5-1 2"}));
  const std::optional<Table> rows = day.rows(data_base);
  ASSERT_TRUE(rows);
  EXPECT_EQ(texts(*rows, col::listing_link), (Texts{"a1", "a2", "a3", "nan"}));
  EXPECT_EQ(texts(*rows, col::floor_type), (Texts{"연층", "전", "nan", "nan"}));
  EXPECT_EQ(texts(*rows, col::floor), (Texts{"3", "0", "0", "2"}));
}

TEST(DailyRows, FootprintsWhoseTextHasAMinusSignStandFor9999) {
  // The prepared main table has no such footprint; the copy is guarded all the same.
  std::vector<table::Record> records;
  for (const auto& [lot, footprint] : {std::pair{"1", -100.0}, std::pair{"2", 100.0}})
    records.push_back({{ColumnName(col::location), Value("서울특별시 강남구 역삼동")},
                       {ColumnName(col::lot_number), Value(lot)},
                       {ColumnName(col::floor), Value(2)},
                       {ColumnName(col::total_floors), Value(10)},
                       {ColumnName(col::exclusive_area), Value(150.0)},
                       {ColumnName(col::footprint), Value(footprint)},
                       {ColumnName(col::floor_type), Value()},
                       {ColumnName(col::deposit), Value(5000)},
                       {ColumnName(col::rent), Value(100)},
                       {ColumnName(col::maintenance_fee), Value(10)},
                       {ColumnName(col::building_code), Value("11680")}});
  Day day;
  day.bucket.put("new/(nam)new2025.12.01.xlsx",
                 day_file({"서울특별시 강남구 역삼동 1 2", "서울특별시 강남구 역삼동 2 2"}));
  const std::optional<Table> rows = day.rows(table::build_from_records(records));
  ASSERT_TRUE(rows);
  EXPECT_EQ(texts(*rows, col::footprint), (Texts{"9999.0", "100.0"}));
  // Dividing 150 by 9999 stays far below one footprint and gives 단층; 150 by 100 is 1.5 footprints
  // and gives 연층. The records carry no floor type, so both texts are worked out here.
  EXPECT_EQ(texts(*rows, col::floor_type), (Texts{"단층", "연층"}));
}

}  // namespace
}  // namespace parvela::listings
