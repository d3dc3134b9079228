// Choosing, renaming and dropping columns, and labelling rows afresh. Rows
// and labels are untouched except by renumber.
#pragma once

#include <vector>

#include "table/table.h"

namespace parvela::table {

// The columns of `names` in that order; fails when one is absent.
Table select_columns(const Table& table, const std::vector<ColumnName>& names);
// The same, moving the chosen columns out of `table` instead of copying them.
Table select_columns(Table&& table, const std::vector<ColumnName>& names);

// The same, but an absent column is added with every cell missing.
Table reframe(const Table& table, const std::vector<ColumnName>& names);

// The column keeps its place; fails when it is absent or the new name is
// taken by another column.
Table rename_column(const Table& table, const ColumnName& from, const ColumnName& to);

// The other columns keep their order; fails when one is absent.
Table drop_columns(const Table& table, const std::vector<ColumnName>& names);

// Rows labelled 0..n-1 in order.
Table renumber(const Table& table);

}  // namespace parvela::table
