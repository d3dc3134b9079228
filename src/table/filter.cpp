/*
 * Turns a per-row condition into ascending row positions and takes those rows from the table;
 * dropping incomplete rows is the same path with a condition on missing cells.
 */
#include "table/select.h"

namespace parvela::table {

Table filter(const Table& table, const Condition& condition) {
  // A longer condition could select rows the table lacks, a shorter one would silently drop the
  // tail.
  if (condition.size() != table.row_count()) throw TableError("condition does not fit the table");
  std::vector<size_t> rows;
  rows.reserve(condition.count());
  for (size_t r = 0; r < condition.size(); ++r)
    if (condition[r]) rows.push_back(r);
  return table.take_rows(rows);
}

Table drop_incomplete(const Table& table, const std::vector<ColumnName>& names) {
  std::vector<const Column*> columns = table.columns_named(names);
  return filter(table, Condition::where(table.row_count(), [&](size_t r) {
                  for (const Column* c : columns)
                    if (c->is_missing(r)) return false;
                  return true;
                }));
}

}  // namespace parvela::table
