/*
 * Checks which texts a number entry of the search form accepts and which warning belongs to an
 * entry. The judgement covers the whole text, so blanks around a number pass while a blank after
 * the sign does not.
 */
#include "listings/search/entry_check.h"

#include <gtest/gtest.h>

namespace parvela::listings {
namespace {

TEST(EntryCheckTest, JudgesTheWholeText) {
  struct Case {
    const char* text;
    bool accepted;
  };
  // An empty text and a lone "-" pass although they are not numbers, but "1e" and "." are refused.
  // Acceptance here does not make a usable bound: "-" and "1e3" pass, yet rows_for_search_map
  // refuses both.
  for (const Case& c : std::initializer_list<Case>{{"", true},
                                                   {"-", true},
                                                   {"-3", true},
                                                   {"3.", true},
                                                   {".5", true},
                                                   {" 12 ", true},
                                                   {"1e3", true},
                                                   {"1E-3", true},
                                                   {"+7", true},
                                                   {"a", false},
                                                   {"1.2.3", false},
                                                   {".", false},
                                                   {"--", false},
                                                   {"1e", false},
                                                   {"3a", false},
                                                   {"1,000", false},
                                                   {"inf", false},
                                                   {"- 3", false}}) {
    EXPECT_EQ(number_entry_accepts(c.text), c.accepted) << '"' << c.text << '"';
  }
}

TEST(EntryCheckTest, FloorEntriesWarnAboutTheMinusSign) {
  // The warning depends on the entry's name. Floors may be negative, as the listings below ground
  // show, so both floor entries mention the minus sign.
  EXPECT_EQ(number_entry_warning("e_floor_min"), "숫자와 음수 기호(-)만 입력할 수 있습니다.");
  EXPECT_EQ(number_entry_warning("e_floor_max"), "숫자와 음수 기호(-)만 입력할 수 있습니다.");
  EXPECT_EQ(number_entry_warning("e_fee_min"), "숫자만 입력할 수 있습니다.");
}

}  // namespace
}  // namespace parvela::listings
