/*
 * Turns header cells into distinct column names, left to right.
 */
#include "table/reader_header.h"

#include <string>

namespace parvela::table {

std::vector<ColumnName> header_names(const std::vector<std::optional<ColumnName>>& cells) {
  std::vector<ColumnName> names;
  names.reserve(cells.size());
  ColumnNameSet taken;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const ColumnName base = cells[i] ? *cells[i] : ColumnName("Unnamed: " + std::to_string(i));
    ColumnName name = base;
    // Each suffix goes on the base name, so a, a, a becomes a, a.1, a.2; a suffixed name that is
    // already taken is passed over.
    for (int copy = 1; taken.contains(name); ++copy) name = ColumnName(base.display() + "." + std::to_string(copy));
    taken.insert(name);
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace parvela::table
