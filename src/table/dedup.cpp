/*
 * Finds for each row the earliest row with the same key, and from that map keeps the first or the
 * last row of every set of duplicates, in table order.
 */
#include "table/select.h"

#include <algorithm>

#include "table/cell_order.h"
#include "table/row_keys.h"

namespace parvela::table {

// A hash chain visits candidates in row order, so the first equal row it
// meets is the earliest.
std::vector<size_t> first_of_kind(const Table& table, const std::vector<ColumnName>& names) {
  const std::vector<const Column*> columns = table.columns_named(names);
  const size_t rows = table.row_count();
  std::vector<KeyDictionary> dictionaries(columns.size());
  RowKeys keys(columns, rows, dictionaries);
  RowIndex index(keys.hashes());
  std::vector<size_t> first(rows);
  for (size_t r = 0; r < rows; ++r) {
    first[r] = r;
    // Row r is in its own chain, so reaching it means no earlier row is equal, and the loop needs
    // no other end check.
    for (size_t o = index.first(keys.hashes()[r]); o != r; o = index.next(o)) {
      if (keys.same(o, keys, r)) {
        first[r] = o;
        break;
      }
    }
  }
  return first;
}

Table drop_duplicates(const Table& table, const std::vector<ColumnName>& names, Keep keep) {
  size_t n = table.row_count();
  std::vector<size_t> first = first_of_kind(table, names);
  std::vector<size_t> last(n);
  // Later rows overwrite earlier ones. Keys A, B, A give first = 0, 1, 0 and last[0] = 2, so
  // Keep::first keeps rows 0 and 1, the other choice rows 1 and 2.
  for (size_t r = 0; r < n; ++r) last[first[r]] = r;
  std::vector<size_t> survivors;
  for (size_t r = 0; r < n; ++r) {
    bool kept = keep == Keep::first ? first[r] == r : last[first[r]] == r;
    if (kept) survivors.push_back(r);
  }
  return table.take_rows(survivors);
}

}  // namespace parvela::table
