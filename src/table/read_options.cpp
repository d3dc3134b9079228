/*
 * Keeps a short ascending list of line offsets, which add extends and line_of searches by
 * bisection.
 */
#include "table/read_options.h"

#include <algorithm>

namespace parvela::table {

std::size_t RowLines::line_of(std::size_t row) const {
  const auto after = std::upper_bound(jumps_.begin(), jumps_.end(), row,
                                      [](std::size_t r, const auto& jump) { return r < jump.first; });
  return row + 2 + (after == jumps_.begin() ? 0 : std::prev(after)->second);
}

void RowLines::add(std::size_t row, std::size_t line) {
  const std::size_t below = line - row - 2;
  if (below != (jumps_.empty() ? 0 : jumps_.back().second)) jumps_.emplace_back(row, below);
}

}  // namespace parvela::table
