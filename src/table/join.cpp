#include "table/join.h"

#include <algorithm>

namespace parvela::table {

namespace {

// The names both tables have, in the left table's order.
std::vector<ColumnName> shared_names(const Table& left, const Table& right) {
  std::vector<ColumnName> names;
  for (const NamedColumn& c : left.columns())
    if (right.has_column(c.name)) names.push_back(c.name);
  if (names.empty()) throw TableError("the tables share no column to join on");
  return names;
}

// Only numbers against only texts: such keys can never match, and matching
// them would hide a column read with the wrong kind.
bool kinds_clash(const KeyKinds& a, const KeyKinds& b) {
  return (a.numbers && !a.texts && b.texts && !b.numbers) || (b.numbers && !b.texts && a.texts && !a.numbers);
}

// The key columns of the table that sets the order, in the order of the
// index's keys, once every shared column (in `shared`'s order) is found not
// to clash with its indexed counterpart.
std::vector<const Column*> driving_keys(const Table& driving, const JoinIndex& other,
                                        const std::vector<ColumnName>& shared) {
  const std::vector<ColumnName>& keys = other.keys();
  for (const ColumnName& name : shared) {
    const size_t k = static_cast<size_t>(std::find(keys.begin(), keys.end(), name) - keys.begin());
    if (kinds_clash(key_kinds(driving.column(name)), other.kinds(k)))
      throw TableError("join key " + name.display() + " holds numbers on one side and texts on the other");
  }
  std::vector<const Column*> columns;
  for (const ColumnName& name : keys) columns.push_back(&driving.column(name));
  return columns;
}

struct Pairs {
  std::vector<size_t> driving;  // rows of the table that sets the order
  std::vector<size_t> matched;  // matching rows of the other table, or kNoRow
};

// Rows looked ahead while matching: the index and the other table's keys
// are too large for the cache, so their loads are started early.
constexpr size_t kLookAhead = 16;

// The first candidate in `index` for each row's hash.
std::vector<size_t> first_candidates(const RowIndex& index, std::span<const uint64_t> hashes) {
  std::vector<size_t> heads(hashes.size());
  for (size_t r = 0; r < hashes.size(); ++r) {
    if (r + kLookAhead < hashes.size()) index.prefetch(hashes[r + kLookAhead]);
    heads[r] = index.first(hashes[r]);
  }
  return heads;
}

// For every row of the driving table, its matches in the indexed one, in
// the indexed table's order.
Pairs match_rows(std::span<const Column* const> driving_keys, size_t driving_rows, const JoinIndex& other) {
  const RowKeys driving(driving_keys, 0, driving_rows, other.dictionaries());
  const RowKeys& other_keys = other.row_keys();
  const RowIndex& index = other.row_index();
  std::vector<size_t> heads = first_candidates(index, driving.hashes());
  Pairs pairs;
  pairs.driving.reserve(driving_rows + driving_rows / 2);
  pairs.matched.reserve(driving_rows + driving_rows / 2);
  for (size_t r = 0; r < driving_rows; ++r) {
    if (r + kLookAhead < driving_rows && heads[r + kLookAhead] != RowIndex::kEnd) {
      other_keys.prefetch(heads[r + kLookAhead]);
      index.prefetch_next(heads[r + kLookAhead]);
    }
    bool found = false;
    for (size_t o = heads[r]; o != RowIndex::kEnd; o = index.next(o)) {
      if (!driving.same(r, other_keys, o)) continue;
      pairs.driving.push_back(r);
      pairs.matched.push_back(o);
      found = true;
    }
    if (!found) {
      pairs.driving.push_back(r);
      pairs.matched.push_back(kNoRow);
    }
  }
  return pairs;
}

// Key columns come from the driving side: in a matched row both sides hold
// the same key, in an unmatched one only the driving side has a row.
Table assemble(const Table& left, const Table& right, std::span<const size_t> left_rows,
               std::span<const size_t> right_rows, bool left_drives) {
  std::vector<NamedColumn> columns;
  columns.reserve(left.column_count() + right.column_count());
  for (const NamedColumn& c : left.columns()) {
    const Column* right_key = right.find(c.name);
    if (right_key && !left_drives) {
      columns.push_back({c.name, right_key->take(right_rows)});
    } else {
      columns.push_back({c.name, c.column.take(left_rows)});
    }
  }
  for (const NamedColumn& c : right.columns())
    if (!left.has_column(c.name)) columns.push_back({c.name, c.column.take(right_rows)});
  return Table(std::move(columns));
}

}  // namespace

Table left_join(const Table& left, const Table& right, const JoinIndex& right_index) {
  const std::vector<ColumnName> shared = shared_names(left, right);
  if (!right_index.is_on(shared)) return left_join(left, right, JoinIndex(right, shared));
  if (right_index.row_count() != right.row_count()) throw TableError("the join index is of another table");
  Pairs pairs = match_rows(driving_keys(left, right_index, shared), left.row_count(), right_index);
  return assemble(left, right, pairs.driving, pairs.matched, true);
}

Table left_join(const Table& left, const Table& right) { return left_join(left, right, JoinIndex()); }

Table right_join(const Table& left, const Table& right) {
  const std::vector<ColumnName> shared = shared_names(left, right);
  const JoinIndex left_index(left, shared);
  Pairs pairs = match_rows(driving_keys(right, left_index, shared), right.row_count(), left_index);
  return assemble(left, right, pairs.matched, pairs.driving, false);
}

}  // namespace parvela::table
