// Tables built from plain values. Rows are labelled 0..n-1; an empty list
// gives an empty table without columns. Column kinds follow the values.
#pragma once

#include <utility>
#include <vector>

#include "table/table.h"

namespace parvela::table {

// One column named by the number 0, one row per value.
Table build_from_values(const std::vector<Value>& values);

// A record maps names to values (each name once).
using Record = std::vector<std::pair<ColumnName, Value>>;

// The union of the names as columns, in order of first appearance, with a
// missing cell where a record lacks a name.
Table build_from_records(const std::vector<Record>& records);

}  // namespace parvela::table
