#include "table/select.h"

#include <algorithm>

#include "table/cell_order.h"
#include "table/row_keys.h"

namespace parvela::table {

namespace {

// The earliest row holding the same key as each row (the row itself when it
// is the first of its kind). A hash chain visits candidates in row order, so
// the first equal row it meets is the earliest.
std::vector<size_t> first_of_kind(std::span<const Column* const> columns, size_t rows) {
  std::vector<KeyDictionary> dictionaries(columns.size());
  RowKeys keys(columns, rows, dictionaries);
  RowIndex index(keys.hashes());
  std::vector<size_t> first(rows);
  for (size_t r = 0; r < rows; ++r) {
    first[r] = r;
    for (size_t o = index.first(keys.hashes()[r]); o != r; o = index.next(o)) {
      if (keys.same(o, keys, r)) {
        first[r] = o;
        break;
      }
    }
  }
  return first;
}

}  // namespace

Table drop_duplicates(const Table& table, const std::vector<ColumnName>& names, Keep keep) {
  size_t n = table.row_count();
  std::vector<size_t> first = first_of_kind(table.columns_named(names), n);
  std::vector<size_t> last(n);
  for (size_t r = 0; r < n; ++r) last[first[r]] = r;
  std::vector<size_t> survivors;
  for (size_t r = 0; r < n; ++r) {
    bool kept = keep == Keep::first ? first[r] == r : last[first[r]] == r;
    if (kept) survivors.push_back(r);
  }
  return table.take_rows(survivors);
}

}  // namespace parvela::table
