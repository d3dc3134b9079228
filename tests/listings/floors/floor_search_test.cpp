/*
 * Pins down the rules of find_floor_combinations on buildings small enough to work out by hand.
 * Each test changes a few cells of the standard listing, searches, and reads the result columns as
 * texts, where "2" and "2.0" tell whole-number columns from real ones. Listings share one building
 * unless a test changes the lot. Links serve as names: the link in slot 1 shows which listing
 * holds the lowest floor of an accepted set.
 */
#include "listings/floors/floor_combinations.h"

#include <gtest/gtest.h>

#include <sstream>

#include "floor_listing.h"
#include "support/table_builders.h"

namespace parvela::listings {
namespace {

using table::fixtures::texts_of;
using testing::prepared_table;
using testing::PreparedListing;
using Texts = std::vector<std::string>;

// The default price leaves room for four standard listings: each costs 300 + 30 = 330, and 4 * 330
// = 1320.
FloorSearchParameters sets_of(int64_t min, int64_t max, double target, double margin, double price = 1500) {
  FloorSearchParameters p;
  p.min_floors = min;
  p.max_floors = max;
  p.target_total_area = target;
  p.area_margin = margin;
  p.max_total_price = price;
  return p;
}

// Drops the console lines; a test that checks warnings has to call find_floor_combinations itself.
table::Table search(const std::vector<PreparedListing>& listings, const FloorSearchParameters& p) {
  std::ostringstream console;
  return find_floor_combinations(prepared_table(listings), p, console);
}

PreparedListing on(table::Value floor, table::Value area, std::string link) {
  PreparedListing l = testing::floor_listing();
  l.floor = std::move(floor);
  l.area = std::move(area);
  l.link = std::move(link);
  return l;
}

// The higher floor is listed first, so "first row" and "slot 1" name different listings: the
// building code comes from floor 5, while slot 1 holds floor 2. The margin of 0 works because
// 120.5 + 200.0 is exactly 320.5.
TEST(FloorSearchTest, ResultRowsCarryTotalsFirstRowAndSlotsByFloor) {
  PreparedListing high = on(5, 120.5, "L5"), low = on(2, 200.0, "L2");
  high.rent = 400;
  high.deposit = 4000;
  low.building_code = table::Value();
  const table::Table result = search({high, low}, sets_of(2, 2, 320.5, 0));
  ASSERT_EQ(result.row_count(), 1u);
  EXPECT_EQ(texts_of(result, "총전용면적"), Texts{"320.5"});
  EXPECT_EQ(texts_of(result, "총월세"), Texts{"700"});
  EXPECT_EQ(texts_of(result, "총보증금"), Texts{"7000"});
  EXPECT_EQ(texts_of(result, "총관리비"), Texts{"60.0"});
  EXPECT_EQ(texts_of(result, "층수"), Texts{"2"});
  EXPECT_EQ(texts_of(result, "건물관리코드"), Texts{"1168010100100010001"});  // of the first row
  EXPECT_EQ(texts_of(result, "층_1_층수"), Texts{"2"});
  EXPECT_EQ(texts_of(result, "층_1_매물링크"), Texts{"L2"});
  EXPECT_EQ(texts_of(result, "층_2_월세"), Texts{"400"});
  std::vector<std::string> names;
  for (const auto& c : result.columns()) names.push_back(c.name.display());
  const Texts head = {"소재지",    "지번",        "도로명주소",   "위도",          "경도",          "총전용면적",
                      "총월세",    "총보증금",    "총관리비",     "층수",          "근처역",        "역까지거리",
                      "EV",        "사용승인일",  "건물관리코드", "층_1_층수",     "층_1_전용면적", "층_1_계약면적",
                      "층_1_월세", "층_1_보증금", "층_1_관리비",  "층_1_매물링크", "층_2_층수"};
  EXPECT_EQ(Texts(names.begin(), names.begin() + head.size()), head);
  // 15 columns for the set, then 7 for each of its two floors.
  EXPECT_EQ(names.size(), 15u + 14u);
}

TEST(FloorSearchTest, AreaMarginAndBudgetDecideAcceptance) {
  const std::vector<PreparedListing> building = {on(1, 100.0, "a"), on(2, 110.0, "b"), on(3, 150.0, "c")};
  // Pairs: 210, 250, 260 m²; each costs 660 (rent 300 + fee 30, twice).
  EXPECT_EQ(texts_of(search(building, sets_of(2, 2, 250, 10)), "층_1_매물링크"), (Texts{"a", "b"}));
  // Both limits are inclusive: 260 m² lies exactly 10 from the target and passes above, and a cost
  // of 660 passes a budget of 660 but not 659.9.
  EXPECT_EQ(search(building, sets_of(2, 2, 250, 10, 659.9)).row_count(), 0u);
  EXPECT_EQ(search(building, sets_of(2, 2, 250, 10, 660)).row_count(), 2u);
  EXPECT_EQ(search(building, sets_of(3, 2, 360, 100)).row_count(), 0u);  // max below min: no sizes
  EXPECT_EQ(search(building, sets_of(2, 2, 250, 10)).column_count() > 0, true);
}

// Real sums depend on the order of adding. With a margin of 0 only the bit-exact total passes, so
// a search that adds from the other end, or subtracts floors back out of a running total, can lose
// this set.
TEST(FloorSearchTest, AcceptanceTakesTheSumsInMemberOrder) {
  const std::vector<PreparedListing> building = {on(1, 44.2, "a"), on(2, 172.5, "b"), on(3, 100.9, "c")};
  const double in_order = 0 + 44.2 + 172.5 + 100.9;  // 317.6
  const double reversed = 0 + 100.9 + 172.5 + 44.2;  // one bit below
  // Guards the premise: if both orders gave the same total, the next checks would prove nothing.
  ASSERT_NE(in_order, reversed);
  EXPECT_EQ(search(building, sets_of(3, 3, in_order, 0, 99999)).row_count(), 1u);
  EXPECT_EQ(search(building, sets_of(3, 3, reversed, 0, 99999)).row_count(), 0u);
  EXPECT_EQ(texts_of(search(building, sets_of(3, 3, in_order, 0, 99999)), "총전용면적"), Texts{"317.6"});
}

// All three pairs have 200 m². Both listings of floor 3 do not pair up, and the second one's pair
// with floor 4 repeats floors 3 and 4, so the earlier pair stays.
TEST(FloorSearchTest, TwoListingsOnOneFloorShowTheFirstSetOnly) {
  const table::Table result =
      search({on(3, 100.0, "first on 3"), on(3, 100.0, "second on 3"), on(4, 100.0, "on 4")}, sets_of(2, 2, 200, 1));
  EXPECT_EQ(texts_of(result, "층_1_매물링크"), Texts{"first on 3"});
  EXPECT_EQ(texts_of(result, "층_2_매물링크"), Texts{"on 4"});
}

// The three pairs (200 m²) and the triple (300 m²) all lie 50 from the target. Pairs have nothing
// in slot 3, and those gaps turn its floor column real, so 4 reads as 4.0.
TEST(FloorSearchTest, SetsOfTwoAndThreeMakeTheThirdSlotReal) {
  const table::Table result = search({on(2, 100.0, "a"), on(3, 100.0, "b"), on(4, 100.0, "c")}, sets_of(2, 3, 250, 60));
  EXPECT_EQ(texts_of(result, "층수"), (Texts{"2", "2", "2", "3"}));
  EXPECT_EQ(texts_of(result, "층_1_층수"), (Texts{"2", "2", "3", "2"}));
  EXPECT_EQ(texts_of(result, "층_3_층수"), (Texts{"nan", "nan", "nan", "4.0"}));
}

// "B2" is reported and left out, yet it still affects the others: the floors of its building
// become real numbers, so basement 1 shows as -1.0.
TEST(FloorSearchTest, ABuildingWithAnUnreadableFloorKeepsRealFloorNumbers) {
  std::ostringstream console;
  const table::Table result =
      find_floor_combinations(prepared_table({on("B2", 100.0, "x"), on("지하1", 100.0, "a"), on(1, 100.0, "b")}),
                              sets_of(2, 2, 200, 1), console);
  EXPECT_EQ(console.str(), "경고: 층수 변환 실패 - B2\n");
  EXPECT_EQ(texts_of(result, "층_1_층수"), Texts{"-1.0"});
  EXPECT_EQ(texts_of(result, "층_2_층수"), Texts{"1.0"});
}

TEST(FloorSearchTest, MissingValues) {
  PreparedListing no_deposit = on(1, 100.0, "a"), no_fee = on(3, 100.0, "c"), no_area = on(4, table::Value(), "d");
  no_deposit.deposit = table::Value();
  no_fee.fee = table::Value();
  const table::Table result = search({no_deposit, on(2, 100.0, "b"), no_fee, no_area}, sets_of(2, 2, 200, 1));
  // Only 1+2 passes: a missing fee or area fails the comparisons, a missing deposit does not.
  EXPECT_EQ(texts_of(result, "층_2_매물링크"), Texts{"b"});
  // The total is missing, not the 3000 of the one known deposit.
  EXPECT_EQ(texts_of(result, "총보증금"), Texts{"nan"});
}

TEST(FloorSearchTest, RequiredExcludedAndConsecutiveFloors) {
  const std::vector<PreparedListing> building = {on(-1, 100.0, "-1"), on(1, 100.0, "1"), on(2, 100.0, "2"),
                                                 on(4, 100.0, "4")};
  // Every pair has 200 m² and fits the budget, so only the floor rules decide. The steps below
  // change the same p, and settings made earlier stay in force.
  FloorSearchParameters p = sets_of(2, 2, 200, 1);
  p.must_be_consecutive = true;
  EXPECT_EQ(texts_of(search(building, p), "층_1_매물링크"), Texts{"1"});  // -1 and 1 are no run
  p.must_be_consecutive = false;
  p.required_floors = std::vector<int64_t>{4};
  EXPECT_EQ(texts_of(search(building, p), "층_1_매물링크"), (Texts{"-1", "1", "2"}));
  p.excluded_floors = std::vector<int64_t>{1, -1};
  // Floor 4 is still required, so with 1 and -1 excluded only {2, 4} is left.
  EXPECT_EQ(texts_of(search(building, p), "층_1_매물링크"), Texts{"2"});
  p.required_floors = std::vector<int64_t>{7};
  EXPECT_EQ(search(building, p).row_count(), 0u);
}

// The name may match anywhere in the station text, so "강남" also finds "강남구청". No match gives a
// table without even columns, and an unclosed bracket is an error.
TEST(FloorSearchTest, StationIsAPatternSearchedInTheStationName) {
  PreparedListing a = on(1, 100.0, "a"), b = on(2, 100.0, "b"), c = on(3, 100.0, "c");
  a.station = "강남구청";
  b.station = "강남";
  c.station = "역삼";
  FloorSearchParameters p = sets_of(2, 2, 200, 1);
  p.station_name = "강남";
  EXPECT_EQ(texts_of(search({a, b, c}, p), "층_1_매물링크"), Texts{"a"});
  p.station_name = "선릉";
  const table::Table none = search({a, b, c}, p);
  EXPECT_EQ(none.row_count(), 0u);
  EXPECT_EQ(none.column_count(), 0u);
  p.station_name = "강남(";
  EXPECT_THROW(search({a, b, c}, p), table::TableError);
}

// The links are crossed with the variable names: lot "100" carries a1 and a2. The keyless listing
// would fit by area and budget, but belongs to no building.
TEST(FloorSearchTest, BuildingsComeInKeyOrderAndRowsWithoutAKeyInNone) {
  PreparedListing a1 = on(1, 100.0, "b1"), a2 = on(2, 100.0, "b2"), b1 = on(1, 100.0, "a1"), b2 = on(2, 100.0, "a2");
  a1.lot = a2.lot = "20";
  b1.lot = b2.lot = "100";  // "100" sorts before "20"
  PreparedListing keyless = on(3, 100.0, "none");
  keyless.lot = table::Value();
  const table::Table result = search({a1, a2, keyless, b1, b2}, sets_of(2, 2, 200, 1));
  EXPECT_EQ(texts_of(result, "층_1_매물링크"), (Texts{"a1", "b1"}));
}

// An accepted empty set has no first row to take the address cells from, so the search fails, and
// not with FloorInputError. The later cases reject the empty set first, by area or by a required
// floor, and then a minimum of 0 works.
TEST(FloorSearchTest, MinimumZeroFailsWhenTheEmptySetIsAccepted) {
  const std::vector<PreparedListing> building = {on(1, 100.0, "a"), on(2, 100.0, "b")};
  try {
    search(building, sets_of(0, 2, 0, 10));  // 0 m² lies within 10 m² of the target 0
    ADD_FAILURE() << "no failure";
  } catch (const FloorInputError&) {
    ADD_FAILURE() << "not an input error";
  } catch (const std::exception&) {
  }
  EXPECT_EQ(search(building, sets_of(0, 2, 200, 1)).row_count(), 1u);  // the empty set is not within the margin
  FloorSearchParameters required = sets_of(0, 2, 0, 1000);
  required.required_floors = std::vector<int64_t>{1};
  EXPECT_EQ(search(building, required).row_count(), 2u);  // {1} and {1, 2}; the empty set lacks floor 1
}

// The error arises when a set size below zero is actually tried. With max below min there is no
// size to try, and with no listing at the station there is no building, so both give an empty
// result.
TEST(FloorSearchTest, NegativeMinimumIsAnInputErrorOnceABuildingIsSearched) {
  EXPECT_THROW(search({on(1, 100.0, "a")}, sets_of(-1, 2, 100, 1)), FloorInputError);
  EXPECT_EQ(search({on(1, 100.0, "a")}, sets_of(-1, -3, 100, 1)).row_count(), 0u);
  FloorSearchParameters elsewhere = sets_of(-1, 2, 100, 1);
  elsewhere.station_name = "선릉";
  EXPECT_EQ(search({on(1, 100.0, "a")}, elsewhere).row_count(), 0u);
}

}  // namespace
}  // namespace parvela::listings
