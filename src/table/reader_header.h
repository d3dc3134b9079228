// Column names from a header line or row. A header cell without a name gets
// "Unnamed: {position}"; a name that occurs again gets ".1", ".2", ... so
// that every column stays addressable.
#pragma once

#include <optional>
#include <vector>

#include "table/column_name.h"

namespace parvela::table {

// One entry per column; std::nullopt for an empty header cell.
std::vector<ColumnName> header_names(const std::vector<std::optional<ColumnName>>& cells);

}  // namespace parvela::table
