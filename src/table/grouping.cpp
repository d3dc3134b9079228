#include "table/grouping.h"

#include <algorithm>

#include "table/cell_order.h"
#include "table/row_keys.h"

namespace parvela::table {

namespace {

bool any_missing(std::span<const Column* const> keys, size_t row) {
  for (const Column* c : keys)
    if (c->is_missing(row)) return true;
  return false;
}

// Row positions of each distinct key, groups in order of first appearance.
std::vector<std::vector<size_t>> rows_by_key(std::span<const Column* const> columns, size_t rows) {
  std::vector<KeyDictionary> dictionaries(columns.size());
  RowKeys codes(columns, rows, dictionaries);
  RowIndex index(codes.hashes());
  std::vector<size_t> group_of(rows, RowIndex::kEnd);
  std::vector<std::vector<size_t>> groups;
  for (size_t r = 0; r < rows; ++r) {
    if (any_missing(columns, r)) continue;
    for (size_t o = index.first(codes.hashes()[r]); o != r; o = index.next(o)) {
      if (group_of[o] != RowIndex::kEnd && codes.same(o, codes, r)) {
        group_of[r] = group_of[o];
        break;
      }
    }
    if (group_of[r] == RowIndex::kEnd) {
      group_of[r] = groups.size();
      groups.emplace_back();
    }
    groups[group_of[r]].push_back(r);
  }
  return groups;
}

bool key_before(std::span<const Column* const> keys, size_t a, size_t b) {
  for (const Column* c : keys) {
    int order = compare_keys(c->cell(a), c->cell(b));
    if (order != 0) return order < 0;
  }
  return false;
}

}  // namespace

std::vector<Group> group_by(const Table& table, const std::vector<ColumnName>& names) {
  if (names.empty()) throw TableError("grouping needs at least one key column");
  std::vector<const Column*> keys = table.columns_named(names);
  std::vector<std::vector<size_t>> groups = rows_by_key(keys, table.row_count());
  std::sort(groups.begin(), groups.end(),
            [&](const auto& a, const auto& b) { return key_before(keys, a.front(), b.front()); });
  std::vector<Group> out;
  out.reserve(groups.size());
  for (auto& rows : groups) {
    Group g;
    for (const Column* c : keys) g.key.push_back(c->value(rows.front()));
    g.rows = std::move(rows);
    out.push_back(std::move(g));
  }
  return out;
}

}  // namespace parvela::table
