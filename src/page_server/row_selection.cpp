/*
 * Reads a text such as "0,5-7,3" into marker positions in the order written (0, 5, 6, 7, 3), and
 * gives up on the whole text at the first bad or repeated item.
 */
#include "page_server/row_selection.h"

#include <algorithm>
#include <charconv>

namespace parvela::page_server {
namespace {

// Digits only: no sign, no spaces.
std::optional<size_t> position(std::string_view digits, size_t markers) {
  size_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // `stop != end` refuses leftovers as in "12a"; a number too large for size_t comes back as an
  // error.
  if (digits.empty() || error != std::errc() || stop != end || value >= markers) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::vector<size_t>> parse_row_selection(std::string_view text, size_t markers) {
  std::vector<size_t> selection;
  if (text.empty()) return selection;
  std::vector<bool> taken(markers, false);
  const auto take = [&](size_t row) {
    if (taken[row]) return false;
    taken[row] = true;
    selection.push_back(row);
    return true;
  };
  // With `<=`, a trailing comma as in "3," still yields a last, empty item, which is refused.
  for (size_t from = 0; from <= text.size();) {
    const size_t comma = std::min(text.find(',', from), text.size());
    const std::string_view item = text.substr(from, comma - from);
    const size_t dash = item.find('-');
    const std::optional<size_t> first = position(item.substr(0, dash), markers);
    const std::optional<size_t> last =
        dash == std::string_view::npos ? first : position(item.substr(dash + 1), markers);
    if (!first || !last) return std::nullopt;
    const ptrdiff_t step = *first <= *last ? 1 : -1;
    // The end is tested after taking the row, so a run down to 0 stops before the unsigned
    // position could wrap.
    for (size_t row = *first;; row += step) {
      if (!take(row)) return std::nullopt;
      if (row == *last) break;
    }
    from = comma + 1;
  }
  return selection;
}

}  // namespace parvela::page_server
