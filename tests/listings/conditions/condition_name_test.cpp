/*
 * Checks the text form of a saved condition in both directions: form entries become a
 * SavedCondition, that becomes a file name with date, bracketed name and eight bounds, and the
 * parser gets the condition back from it. Names that would break this round trip are refused
 * before saving, and so are characters that a plain file name cannot hold. The date is part of the
 * file name but not of the condition.
 */
#include "listings/conditions/condition_name.h"

#include <gtest/gtest.h>

#include "listings/conditions/condition_error.h"

namespace parvela::listings {
namespace {

// b must hold eight values, as the indexing does not check; they go in pairs of minimum and
// maximum.
SavedCondition condition(std::string name, std::vector<long long> b) {
  return {std::move(name), b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]};
}

TEST(ConditionNameTest, IsWrittenPieceByPieceAndReadsBackWhole) {
  struct Case {
    SavedCondition condition;  // bounds: fee, area, floor, NOC
    std::string name;
  };
  // The cases cover negative bounds, where "-3~-1" must split at the tilde and not at a minus
  // sign, opening brackets inside the name, and an empty name.
  const std::vector<Case> cases = {
      {condition("강남역", {100, 300, 30, 50, -99, 99, 3, 200}), "03.15[강남역]100~300만원30~50평-99~99층3`200"},
      {condition("특수문자는 사용하지 마세요", {1, 99999, 1, 99999, -99, 99, 0, 99}),
       "12.01[특수문자는 사용하지 마세요]1~99999만원1~99999평-99~99층0`99"},
      {condition("사무실 50평 3층 월 100만원", {5, 7, 8, 9, -3, -1, 0, 0}),
       "12.01[사무실 50평 3층 월 100만원]5~7만원8~9평-3~-1층0`0"},
      {condition("[역삼 [신규", {-5, 0, 0, 1, 0, 20, 15, 30}), "12.01[[역삼 [신규]-5~0만원0~1평0~20층15`30"},
      {condition("", {1, 2, 3, 4, 5, 6, 7, 8}), "12.01[]1~2만원3~4평5~6층7`8"},
  };
  for (const Case& c : cases) {
    // The date is the first five bytes, "03.15" in the first case.
    const std::string today = c.name.substr(0, 5);
    EXPECT_EQ(condition_name(today, c.condition), c.name);
    EXPECT_EQ(parse_condition_name(briefing_file_name(c.name)), c.condition) << c.name;
  }
}

TEST(ConditionNameTest, NamesWithTheSeparatorsOrBriefingCannotBeReadBack) {
  for (const char* name : {"강남~역삼", "a]b", "3`4", "my briefing", "]"}) {
    const std::string entry = briefing_file_name(condition_name("03.15", condition(name, {1, 2, 3, 4, 5, 6, 7, 8})));
    EXPECT_THROW(parse_condition_name(entry), ConditionError) << name;
  }
  // Refused in turn: no text, no bounds, a missing briefing.txt ending, a bound that is no number,
  // and a bound that is no whole number.
  for (const char* entry : {"", "메모.txt", "03.15[a]1~2만원3~4평5~6층7`8", "03.15[a]1~x만원3~4평5~6층7`8briefing.txt",
                            "03.15[a]1~2만원3~4평5.5~6층7`8briefing.txt"})
    EXPECT_THROW(parse_condition_name(entry), ConditionError) << entry;
}

TEST(ConditionNameTest, SaveDefaultsDifferFromSearchDefaults) {
  // Empty entries mean wide bounds when saving, but the search fills in its own defaults, such as
  // 1.2 for the upper fee.
  const SavedCondition saved = condition_from_form({}, "x");
  EXPECT_EQ(saved, condition("x", {1, 99999, 1, 99999, -99, 99, 0, 99}));
  const SearchRanges search = search_ranges({});
  EXPECT_DOUBLE_EQ(search.fee_max, 1.2);
  EXPECT_DOUBLE_EQ(search.m2_max, 1.2);
  EXPECT_EQ(search.noc_min, 3);
  EXPECT_EQ(search.noc_max, 200);

  EXPECT_TRUE(condition_name("03.15", saved).ends_with("]1~99999만원1~99999평-99~99층0`99"));
  RangeEntries fresh_tab;
  fresh_tab.noc_min = "3";
  fresh_tab.noc_max = "200";
  EXPECT_TRUE(condition_name("03.15", condition_from_form(fresh_tab, "x")).ends_with("층3`200"));

  // The form lists area before fee while the condition lists fee first: "30", "50", "100", "300"
  // becomes 100, 300, 30, 50.
  RangeEntries typed{"30", "50", "100", "300", "-3", "5", "10", "40"};
  const SavedCondition from_typed = condition_from_form(typed, "x");
  EXPECT_EQ(from_typed, condition("x", {100, 300, 30, 50, -3, 5, 10, 40}));
  const SearchRanges r = ranges_of(from_typed);
  EXPECT_EQ(r.fee_min, 100);
  EXPECT_EQ(r.m2_max, 50);
  EXPECT_EQ(r.floor_min, -3);
  EXPECT_EQ(r.noc_max, 40);

  RangeEntries bad;
  bad.floor_max = "12.5";
  EXPECT_THROW(condition_from_form(bad, "x"), SearchInputError);
}

TEST(ConditionNameTest, NamesThatAreNoPlainFileNameOrCannotBeReadBackAreRefused) {
  auto check = [](const std::string& name) {
    check_savable(name, condition_name("03.15", condition(name, {1, 2, 3, 4, 5, 6, 7, 8})));
  };
  for (const char* name : {"a/b", "a\\b", "탭\t이름", "\x01", "\x7f", "줄\n바꿈", "<", ">", "a:b", "\"", "|", "?", "*",
                           "~", "]", "`", "briefing", "new briefing list"})
    EXPECT_THROW(check(name), ConditionError) << name;
  // The name sits inside the file name, so a trailing full stop or a device
  // name of Windows does no harm there.
  for (const char* name : {"강남역", "[역삼", "50평 3층 100만원", "특수문자는 사용하지 마세요", "a.b", "Briefing",
                           "CON", "역삼.", "é", ""})
    EXPECT_NO_THROW(check(name)) << name;
}

TEST(ConditionNameTest, FileNamesOfAnEntry) {
  const std::string name = "03.15[강남역]100~300만원30~50평-99~99층3`200";
  EXPECT_EQ(briefing_file_name(name), name + "briefing.txt");
  // The twelve characters of "briefing.txt" come off and ".txt" goes on.
  EXPECT_EQ(snapshot_file_name(briefing_file_name(name)), name + ".txt");
  // Twelve characters are dropped, not twelve bytes.
  EXPECT_EQ(snapshot_file_name("조건가나다라마바사아자차카타"), "조건.txt");
}

}  // namespace
}  // namespace parvela::listings
