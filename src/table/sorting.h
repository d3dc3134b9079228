// Stable ascending sort by two columns: by the first, ties by the second.
// Numbers by value, texts by UTF-8 byte order (so "10" before "9"), missing
// cells last; rows equal in both keep their order; labels stay with rows.
#pragma once

#include "table/table.h"

namespace parvela::table {

Table sort_by(const Table& table, const ColumnName& first, const ColumnName& second);

}  // namespace parvela::table
