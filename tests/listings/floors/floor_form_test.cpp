/*
 * Checks how the floor search form is read and how floors are judged. Form texts become search
 * parameters with areas turned from 평 into m² at 3.3058, and an entry that cannot be read throws a
 * FloorInputError. The later tests turn table cells into floor numbers and apply the parameters'
 * floor rules to a set of such numbers.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "listings/floors/floor_number.h"
#include "listings/floors/floor_search_parameters.h"
#include "listings/floors/floor_sets.h"

namespace parvela::listings {
namespace {

using Floors = std::vector<int64_t>;

TEST(FloorFormTest, InitialFormSearchesSetsOfTwoOrThreeAroundOneHundredPyeong) {
  const FloorSearchParameters p = read_floor_form(FloorForm{});
  EXPECT_EQ(p.min_floors, 2);
  EXPECT_EQ(p.max_floors, 3);
  // The initial target of 100 평 times 3.3058, and below it a margin of 10 平 converted the same
  // way.
  EXPECT_DOUBLE_EQ(p.target_total_area, 330.58);
  EXPECT_DOUBLE_EQ(p.area_margin, 33.058);
  EXPECT_EQ(p.max_total_price, 1500);
  EXPECT_FALSE(p.required_floors || p.excluded_floors || p.station_name);
  EXPECT_FALSE(p.must_be_consecutive);
}

TEST(FloorFormTest, EmptyEntriesTakeTheirDefaults) {
  FloorForm form;
  // The target keeps its initial 100, since it has no default and an empty one is an error. An
  // empty maximum follows the minimum, as the 4 at the end shows.
  form.min_floors = form.max_floors = form.margin = form.price = "";
  const FloorSearchParameters p = read_floor_form(form);
  EXPECT_EQ(p.min_floors, 1);
  EXPECT_EQ(p.max_floors, 1);
  EXPECT_EQ(p.max_total_price, 99999);
  // 330.58 m² x 0.045, taken as 평 once more: about 49.2 m², not 14.9 m².
  EXPECT_DOUBLE_EQ(p.area_margin, (330.58 * 0.045) * 3.3058);
  EXPECT_NEAR(p.area_margin, 49.2, 0.05);
  form.min_floors = " 4 ";
  EXPECT_EQ(read_floor_form(form).max_floors, 4);
}

TEST(FloorFormTest, NumbersMayCarrySignsAndBlanks) {
  FloorForm form;
  form.min_floors = " +1";
  form.max_floors = "5 ";
  form.target = " 50.5 ";
  // A negative margin is accepted and converted as it stands, not refused or made positive.
  form.margin = "-1";
  form.price = "1e3";
  const FloorSearchParameters p = read_floor_form(form);
  EXPECT_EQ(p.min_floors, 1);
  EXPECT_EQ(p.max_floors, 5);
  EXPECT_DOUBLE_EQ(p.target_total_area, 50.5 * 3.3058);
  EXPECT_DOUBLE_EQ(p.area_margin, -3.3058);
  EXPECT_EQ(p.max_total_price, 1000);
}

TEST(FloorFormTest, UnreadableEntriesAreInputErrors) {
  struct Case {
    std::string FloorForm::*entry;
    const char* text;
  };
  // Floor counts must be whole numbers, so even "2.0" fails. Blanks alone are an error, while an
  // empty minimum, maximum, margin or price takes its default.
  const Case cases[] = {
      {&FloorForm::min_floors, "2.0"}, {&FloorForm::min_floors, " "}, {&FloorForm::max_floors, "three"},
      {&FloorForm::target, ""},        {&FloorForm::target, "  "},    {&FloorForm::margin, "10평"},
      {&FloorForm::price, "1,500"},    {&FloorForm::required, "1;2"}, {&FloorForm::excluded, "1,,2"},
  };
  for (const Case& c : cases) {
    FloorForm form;
    form.*c.entry = c.text;
    EXPECT_THROW(read_floor_form(form), FloorInputError) << c.text;
  }
}

TEST(FloorFormTest, FloorListsAreCommaSeparatedWholeNumbers) {
  EXPECT_EQ(parse_floor_list("1, 2,3"), Floors({1, 2, 3}));
  EXPECT_EQ(parse_floor_list(" -1 ,+2"), Floors({-1, 2}));
  EXPECT_EQ(parse_floor_list("7"), Floors({7}));
  EXPECT_FALSE(parse_floor_list(""));
  EXPECT_FALSE(parse_floor_list(" \t "));
  for (const char* text : {"1,,2", "1,", ",1", "1.5", "지하1", "1 2"}) {
    try {
      parse_floor_list(text);
      // Reached if the parser returns without throwing, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << text;
    } catch (const FloorInputError& e) {
      EXPECT_STREQ(e.what(), "층수는 쉼표로 구분된 숫자여야 합니다.") << text;
    }
  }
}

TEST(FloorFormTest, StationLosesOneFinalStationWord) {
  // Outer blanks go first, then one final 역, so 강남역역 keeps its first one. If nothing is left there
  // is no station condition at all, and the | of a pattern passes through unchanged.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"강남역", "강남"},   {" 강남역 ", "강남"}, {"강남", "강남"},   {"강남역역", "강남역"},
      {"역", std::nullopt}, {"  ", std::nullopt}, {"", std::nullopt}, {"역삼|선릉", "역삼|선릉"},
  };
  for (const auto& [text, station] : cases) {
    FloorForm form;
    form.station = text;
    EXPECT_EQ(read_floor_form(form).station_name, station) << text;
  }
}

TEST(FloorNumberTest, BasementsNumbersAndTexts) {
  using table::Cell;
  // Real numbers are cut toward zero, so -0.5 gives 0 and not -1. A basement text counts downward,
  // 지하2 being -2, and an empty cell gives no floor without a warning.
  const std::pair<Cell, std::optional<int64_t>> cases[] = {
      {Cell::of_integer(3), 3},     {Cell::of_real(3.7), 3},       {Cell::of_real(-0.5), 0},
      {Cell::of_text("지하2"), -2}, {Cell::of_text("지하 1"), -1}, {Cell::of_text(" 12 "), 12},
      {Cell::of_text("-1"), -1},    {Cell(), std::nullopt},
  };
  for (const auto& [value, floor] : cases) {
    std::ostringstream console;
    EXPECT_EQ(convert_floor_to_num(value, console), floor);
    EXPECT_EQ(console.str(), "");
  }
}

TEST(FloorNumberTest, UnreadableValuesWarnAndGiveNoFloor) {
  using table::Cell;
  // Text must be a whole number, so "3.0" fails although a real 3.7 is accepted. Infinity has no
  // whole number to cut to.
  const std::pair<Cell, const char*> cases[] = {
      {Cell::of_text("B2"), "B2"},         {Cell::of_text("3.0"), "3.0"},    {Cell::of_text("지하"), "지하"},
      {Cell::of_text("지하B1"), "지하B1"}, {Cell::of_real(INFINITY), "inf"},
  };
  for (const auto& [value, shown] : cases) {
    std::ostringstream console;
    EXPECT_EQ(convert_floor_to_num(value, console), std::nullopt) << shown;
    EXPECT_EQ(console.str(), std::string("경고: 층수 변환 실패 - ") + shown + "\n");
  }
}

TEST(FloorValidityTest, DistinctRequiredExcludedAndConsecutiveFloors) {
  // One parameter object serves the whole test, so each rule is reset before the next is set and
  // is checked alone.
  FloorSearchParameters p;
  EXPECT_TRUE(is_valid_combination(Floors{3, 1}, p));
  EXPECT_FALSE(is_valid_combination(Floors{3, 4, 3}, p));
  EXPECT_TRUE(is_valid_combination(Floors{}, p));
  p.required_floors = Floors{1, 2};
  // Each required floor must be present, but others such as 5 may stand beside them.
  EXPECT_TRUE(is_valid_combination(Floors{2, 5, 1}, p));
  EXPECT_FALSE(is_valid_combination(Floors{2, 5}, p));
  p.required_floors.reset();
  p.excluded_floors = Floors{-1};
  EXPECT_FALSE(is_valid_combination(Floors{2, -1}, p));
  p.excluded_floors.reset();
  p.must_be_consecutive = true;
  // Consecutive floors may come in any order: 4, 2, 3 has no gap once sorted.
  EXPECT_TRUE(is_valid_combination(Floors{4, 2, 3}, p));
  EXPECT_TRUE(is_valid_combination(Floors{-2, -1}, p));
  EXPECT_FALSE(is_valid_combination(Floors{-1, 1}, p));  // no floor 0 between them
  EXPECT_FALSE(is_valid_combination(Floors{2, 4}, p));
}

}  // namespace
}  // namespace parvela::listings
