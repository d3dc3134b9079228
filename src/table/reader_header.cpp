#include "table/reader_header.h"

#include <algorithm>
#include <string>

namespace parvela::table {
namespace {

bool taken(const std::vector<ColumnName>& names, const ColumnName& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<ColumnName> header_names(const std::vector<std::optional<ColumnName>>& cells) {
  std::vector<ColumnName> names;
  names.reserve(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const ColumnName base = cells[i] ? *cells[i] : ColumnName("Unnamed: " + std::to_string(i));
    ColumnName name = base;
    for (int copy = 1; taken(names, name); ++copy)
      name = ColumnName(base.display() + "." + std::to_string(copy));
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace parvela::table
