#include "table/join.h"

#include "table/cell_order.h"
#include "table/row_keys.h"

namespace parvela::table {

namespace {

struct KeyColumns {
  std::vector<const Column*> left;
  std::vector<const Column*> right;
};

// Whether the column holds a number (or, with numbers false, a text); a
// column of missing cells holds neither, whatever its kind.
bool holds(const Column& column, bool numbers) {
  if (column.kind() == ColumnKind::mixed) {
    for (const Cell& c : column.mixed_cells())
      if (numbers ? c.is_number() : c.kind() == CellKind::text) return true;
    return false;
  }
  if (!numbers || !column.is_numeric()) return false;
  for (size_t r = 0; r < column.size(); ++r)
    if (!column.is_missing(r)) return true;
  return false;
}

// Only numbers against only texts: such keys can never match, and matching
// them would hide a column read with the wrong kind.
bool kinds_clash(const Column& a, const Column& b) {
  bool a_numbers = holds(a, true), a_texts = holds(a, false);
  bool b_numbers = holds(b, true), b_texts = holds(b, false);
  return (a_numbers && !a_texts && b_texts && !b_numbers) || (b_numbers && !b_texts && a_texts && !a_numbers);
}

KeyColumns shared_keys(const Table& left, const Table& right) {
  KeyColumns keys;
  for (const NamedColumn& c : left.columns()) {
    const Column* other = right.find(c.name);
    if (!other) continue;
    if (kinds_clash(c.column, *other))
      throw TableError("join key " + c.name.display() + " holds numbers on one side and texts on the other");
    keys.left.push_back(&c.column);
    keys.right.push_back(other);
  }
  if (keys.left.empty()) throw TableError("the tables share no column to join on");
  return keys;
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

// For every row of `driving`, its matches in `other`, in the other's order.
Pairs match_rows(std::span<const Column* const> driving_keys, size_t driving_rows,
                 std::span<const Column* const> other_keys, size_t other_rows) {
  std::vector<KeyDictionary> dictionaries(driving_keys.size());
  RowKeys other(other_keys, other_rows, dictionaries);
  RowKeys driving(driving_keys, driving_rows, dictionaries);
  RowIndex index(other.hashes());
  std::vector<size_t> heads = first_candidates(index, driving.hashes());
  Pairs pairs;
  pairs.driving.reserve(driving_rows + driving_rows / 2);
  pairs.matched.reserve(driving_rows + driving_rows / 2);
  for (size_t r = 0; r < driving_rows; ++r) {
    if (r + kLookAhead < driving_rows && heads[r + kLookAhead] != RowIndex::kEnd) {
      other.prefetch(heads[r + kLookAhead]);
      index.prefetch_next(heads[r + kLookAhead]);
    }
    bool found = false;
    for (size_t o = heads[r]; o != RowIndex::kEnd; o = index.next(o)) {
      if (!driving.same(r, other, o)) continue;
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

Table left_join(const Table& left, const Table& right) {
  KeyColumns keys = shared_keys(left, right);
  Pairs pairs = match_rows(keys.left, left.row_count(), keys.right, right.row_count());
  return assemble(left, right, pairs.driving, pairs.matched, true);
}

Table right_join(const Table& left, const Table& right) {
  KeyColumns keys = shared_keys(left, right);
  Pairs pairs = match_rows(keys.right, right.row_count(), keys.left, left.row_count());
  return assemble(left, right, pairs.matched, pairs.driving, false);
}

}  // namespace parvela::table
