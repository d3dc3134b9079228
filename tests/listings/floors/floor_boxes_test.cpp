// The boxes of the 연층조합 search: every failure is told in Korean, naming
// the entry and what was typed, or what else went wrong.
#include "listings/floors/floor_search.h"

#include <gtest/gtest.h>

#include <sstream>

#include "floor_listing.h"
#include "support/scripted_ui.h"
#include "ui/action_error.h"

namespace parvela::listings {
namespace {

struct BoxCase {
  std::string FloorForm::*entry;
  std::string text;
  std::string title;
  std::string box;
};

TEST(FloorBoxesTest, EveryFailureIsToldInKorean) {
  const std::string failed = "검색 중 오류가 발생했습니다: ";
  const BoxCase cases[] = {
      {&FloorForm::min_floors, "2.0", "입력 오류", "최소 층수: 정수가 아닙니다 (\"2.0\")"},
      {&FloorForm::max_floors, "three", "입력 오류", "최대 층수: 정수가 아닙니다 (\"three\")"},
      {&FloorForm::target, "  ", "입력 오류", "목표 면적(평): 숫자가 아닙니다 (\"  \")"},
      {&FloorForm::target, "", "입력 오류", "목표 면적을 입력하세요."},
      {&FloorForm::margin, "10평", "입력 오류", "면적 오차(평): 숫자가 아닙니다 (\"10평\")"},
      {&FloorForm::price, "1,500", "입력 오류", "최대 임대료: 숫자가 아닙니다 (\"1,500\")"},
      {&FloorForm::excluded, "1,,2", "입력 오류", "층수는 쉼표로 구분된 숫자여야 합니다."},
      {&FloorForm::min_floors, "-1", "입력 오류", "최소 층수: 0 이상이어야 합니다 (\"-1\")"},
      {&FloorForm::station, "(", "오류", failed + "전철역 \"(\"를 해석할 수 없습니다"},
      {&FloorForm::station, "(a+)+$", "오류",
       failed + "전철역 \"(a+)+$\"로 끝까지 검색하지 못했습니다: 패턴이 너무 복잡합니다"},
      // Sets of no listing have a total area of 0, within a margin of 0 of a target of 0.
      {&FloorForm::min_floors, "0", "오류",
       failed + "층이 하나도 없는 조합에는 첫 매물이 없어 지도에 표시할 수 없습니다 (최소 층수 0)"},
  };
  ListingTables tables;
  testing::PreparedListing station = testing::floor_listing();
  station.station = std::string(40, 'a') + "!";  // where (a+)+$ runs past the match limit
  tables.data_base = testing::prepared_table({testing::floor_listing(), station});
  for (const BoxCase& c : cases) {
    FloorForm form;
    form.*c.entry = c.text;
    if (c.text == "0") form.target = form.margin = "0";
    parvela::testing::ScriptedUi ui;
    std::ostringstream console;
    bool mapped = false;
    search_floors(
        form, tables, ui, [&](const table::Table&, const table::Table&) { mapped = true; }, console);
    ASSERT_EQ(ui.boxes.size(), 1u) << c.text;
    EXPECT_EQ(ui.boxes[0].type, "error") << c.text;
    EXPECT_EQ(ui.boxes[0].title, c.title) << c.text;
    EXPECT_EQ(ui.boxes[0].text, c.box);
    EXPECT_FALSE(mapped) << c.text;
    // The console keeps the detail of a failure that is not the form's.
    EXPECT_EQ(console.str().empty(), c.title == "입력 오류") << c.text << ": " << console.str();
  }
}

TEST(FloorBoxesTest, AMapThatFailsIsTheSearchsFailure) {
  ListingTables tables = testing::parking();
  testing::PreparedListing low = testing::floor_listing(), high = testing::floor_listing();
  high.floor = 2;
  tables.data_base = testing::prepared_table({low, high});
  FloorForm form;
  form.target = "60";
  form.margin = "10";
  form.price = "99999";
  parvela::testing::ScriptedUi ui;
  std::ostringstream console;
  search_floors(
      form, tables, ui,
      [](const table::Table&, const table::Table&) {
        throw ActionError("cannot write the map page", "지도 페이지를 만들지 못했습니다");
      },
      console);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].title, "검색 완료");
  EXPECT_EQ(ui.boxes[1].title, "오류");
  EXPECT_EQ(ui.boxes[1].text, "검색 중 오류가 발생했습니다: 지도 페이지를 만들지 못했습니다");
  EXPECT_EQ(console.str(), "cannot write the map page\n");
}

}  // namespace
}  // namespace parvela::listings
