// Grouping by key columns: one group per distinct combination of key values,
// groups in ascending key order (first key, then the next; numbers by value,
// texts by UTF-8 byte order). Rows with a missing key cell are in no group;
// within a group rows keep table order.
#pragma once

#include <vector>

#include "table/table.h"

namespace parvela::table {

struct Group {
  std::vector<Value> key;    // one value per key column
  std::vector<size_t> rows;  // row positions in the table, ascending
};

// Fails when a key column is absent or no key is given.
std::vector<Group> group_by(const Table& table, const std::vector<ColumnName>& keys);

}  // namespace parvela::table
