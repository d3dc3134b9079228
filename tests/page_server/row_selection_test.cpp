/*
 * Checks parse_row_selection against a table of texts and against a page without markers. A text
 * either gives its positions in the order written or is refused as a whole.
 */
#include "page_server/row_selection.h"

#include <gtest/gtest.h>

namespace parvela::page_server {
namespace {

struct Case {
  const char* text;
  std::optional<std::vector<size_t>> selection;  // nothing: refused
};

class RowSelection : public ::testing::TestWithParam<Case> {};

// Positions into a page of ten markers.
TEST_P(RowSelection, ReadsItemsAndRunsInTheirOrder) {
  EXPECT_EQ(parse_row_selection(GetParam().text, 10), GetParam().selection) << GetParam().text;
}

using Rows = std::vector<size_t>;

// An empty text is a valid selection of nothing, not a refusal. A backward run counts down, so 7-3
// gives 7, 6, 5, 4, 3. In 1-4,3 the run already covers 3. The last number is 2 to the power of 64,
// which would wrap to the valid position 0 in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Texts, RowSelection,
    ::testing::Values(Case{"", Rows{}}, Case{"3", Rows{3}}, Case{"9,0,4", Rows{9, 0, 4}}, Case{"2-5", Rows{2, 3, 4, 5}},
                      Case{"7-3", Rows{7, 6, 5, 4, 3}}, Case{"4-4", Rows{4}}, Case{"8,0-2,9", Rows{8, 0, 1, 2, 9}},
                      Case{"007", Rows{7}},
                      // Refused: not the form, past the page, or a position twice.
                      Case{"10", std::nullopt}, Case{"0-10", std::nullopt}, Case{"1,", std::nullopt},
                      Case{",1", std::nullopt}, Case{"1,,2", std::nullopt}, Case{"-1", std::nullopt},
                      Case{"1-", std::nullopt}, Case{"1-2-3", std::nullopt}, Case{" 1", std::nullopt},
                      Case{"+1", std::nullopt}, Case{"1.0", std::nullopt}, Case{"a", std::nullopt},
                      Case{"3,3", std::nullopt}, Case{"1-4,3", std::nullopt},
                      Case{"18446744073709551616", std::nullopt}));

// With no markers even position 0 is past the end.
TEST(RowSelectionOfAnEmptyPage, NamesNothing) {
  EXPECT_EQ(parse_row_selection("", 0), Rows{});
  EXPECT_EQ(parse_row_selection("0", 0), std::nullopt);
}

}  // namespace
}  // namespace parvela::page_server
