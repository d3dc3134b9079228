/*
 * Sorts row indices instead of rows: the comparison looks the cells up through the indices, and
 * take_rows then builds the sorted table from them.
 */
#include "table/sorting.h"

#include <algorithm>
#include <numeric>

#include "table/cell_order.h"

namespace parvela::table {

namespace {

// Missing after everything else.
int compare_with_missing(const Cell& a, const Cell& b) {
  // A missing `a` gives 1 and a missing `b` gives -1; two missing cells tie at 0, which lets
  // sort_by go on to its second column.
  if (a.is_missing() || b.is_missing()) return static_cast<int>(a.is_missing()) - static_cast<int>(b.is_missing());
  return compare_keys(a, b);
}

}  // namespace

Table sort_by(const Table& table, const ColumnName& first, const ColumnName& second) {
  const Column& a = table.column(first);
  const Column& b = table.column(second);
  std::vector<size_t> rows(table.row_count());
  std::iota(rows.begin(), rows.end(), size_t{0});
  std::stable_sort(rows.begin(), rows.end(), [&](size_t x, size_t y) {
    int order = compare_with_missing(a.cell(x), a.cell(y));
    if (order == 0) order = compare_with_missing(b.cell(x), b.cell(y));
    return order < 0;
  });
  return table.take_rows(rows);
}

}  // namespace parvela::table
