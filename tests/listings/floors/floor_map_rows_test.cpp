/*
 * Takes one building's listings through the real set search and then through
 * convert_result_to_map_format together with the parking counts. The fixture rebuilds the rows for
 * each test, so the tests share no state. Cells are compared as texts, which also show the kind of
 * number: "600" comes from a whole-number column, "60.0" from a real one.
 */
#include "listings/floors/floor_map_rows.h"

#include <gtest/gtest.h>

#include <sstream>

#include "floor_listing.h"
#include "listings/floors/floor_combinations.h"
#include "listings/tables/columns.h"
#include "support/table_builders.h"
#include "table/building.h"

namespace parvela::listings {
namespace {

using table::fixtures::texts_of;
using testing::parking;
using testing::PreparedListing;
using Texts = std::vector<std::string>;

PreparedListing on(int floor, double area, std::string link) {
  PreparedListing l = testing::floor_listing();
  l.floor = floor;
  l.area = area;
  l.link = std::move(link);
  return l;
}

class FloorMapRowsTest : public ::testing::Test {
 protected:
  // Floors 3, 2 and 4 of one building; sets of 2 and 3 around 100 평.
  table::Table map_rows() {
    // The listing order 3, 2, 4 differs from the floor order, so a set's first row and its lowest
    // floor can be different listings.
    PreparedListing a = on(3, 110.0, "L3"), b = on(2, 110.0, "L2"), c = on(4, 110.0, "L4");
    a.deposit = table::Value();
    b.building_code = table::Value();
    FloorSearchParameters p;
    p.min_floors = 2;
    p.max_floors = 3;
    // Pairs (220 m²) and the triple (330 m²) both lie 55 from 275, inside the margin of 60; the
    // triple costs 3 * 330 = 990.
    p.target_total_area = 275;
    p.area_margin = 60;
    p.max_total_price = 1500;
    std::ostringstream console;
    const table::Table result = find_floor_combinations(testing::prepared_table({a, b, c}), p, console);
    return convert_result_to_map_format(result, parking());
  }
};

TEST_F(FloorMapRowsTest, TotalsBecomeTheListingColumnsAsTexts) {
  const table::Table rows = map_rows();
  // Sets {3,2}, {3,4}, {2,4} of 220 m², then {3,2,4} of 330 m².
  EXPECT_EQ(texts_of(rows, "소재지"), (Texts{"역삼동", "역삼동", "역삼동", "역삼동"}));
  EXPECT_EQ(texts_of(rows, "전용면적"), (Texts{"66.7", "66.7", "66.7", "100.0"}));
  // Floor 3 has no deposit, and one missing deposit makes the total missing; {2,4} alone adds up
  // to 3000 + 3000.
  EXPECT_EQ(texts_of(rows, "보증금"), (Texts{"nan", "nan", "6000.0", "nan"}));
  EXPECT_EQ(texts_of(rows, "월세"), (Texts{"600", "600", "600", "900"}));
  EXPECT_EQ(texts_of(rows, "관리비"), (Texts{"60.0", "60.0", "60.0", "90.0"}));
  // Pairs leave the third slot empty, which makes that column real: hence 4.0.
  EXPECT_EQ(texts_of(rows, "해당층"), (Texts{"2, 3", "3, 4", "2, 4", "2, 3, 4.0"}));
  EXPECT_EQ(texts_of(rows, "매물링크"), (Texts{"L2", "L3", "L2", "L2"}));  // the lowest floor's
  // The first row of {3,2} is floor 3; {2,4} starts with floor 2, whose code is missing.
  EXPECT_EQ(texts_of(rows, "건물관리코드"),
            (Texts{"1168010100100010001", "1168010100100010001", "000000000000", "1168010100100010001"}));
  EXPECT_EQ(texts_of(rows, "사용승인일"), Texts(4, "2001-05-01"));
}

TEST_F(FloorMapRowsTest, MapColumnsAreAddedAndSlotsDropped) {
  const table::Table rows = map_rows();
  EXPECT_EQ(texts_of(rows, "최초 업로드날짜"), Texts(4, "1900-01-01 00:00:00"));
  EXPECT_EQ(texts_of(rows, "예상계약시점"), Texts(4, "nan"));
  // Self-parking is 5 indoor + 2 outdoor, mechanical 1 + 0.
  EXPECT_EQ(texts_of(rows, "자주식주차"), Texts(4, "7.0"));
  EXPECT_EQ(texts_of(rows, "기계식주차"), Texts(4, "1.0"));
  EXPECT_EQ(rows.column(table::ColumnName(col::latitude)).kind(), table::ColumnKind::real);
  for (const auto& c : rows.columns()) EXPECT_FALSE(c.name.display().starts_with("층_")) << c.name.display();
  EXPECT_EQ(std::vector<int64_t>(rows.labels().begin(), rows.labels().end()), (std::vector<int64_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace parvela::listings
