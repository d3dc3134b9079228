// The rows of a page a workbook request names: comma-separated items, each a
// marker position `i` or an inclusive run `i-j` (ascending or descending:
// 7-3 is 7, 6, 5, 4, 3), positions counted from 0 in the page's marker
// order. Empty when the text does not parse, names a position the page does
// not have, or names one twice (so no request makes the list outgrow the page).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace parvela::page_server {

// The empty text selects nothing.
std::optional<std::vector<size_t>> parse_row_selection(std::string_view text, size_t markers);

}  // namespace parvela::page_server
