/*
 * Builds the indexed side of a join while its members are initialised: the key columns are looked
 * up, their cells coded with one dictionary per key, and the row hashes chained into an index.
 * Beside these it records each key's kinds, for the clash check before matching, and holds on to
 * the text chunks.
 */
#include "table/join_index.h"

#include <algorithm>

namespace parvela::table {

namespace {

std::vector<const Column*> key_columns(const Table& table, const std::vector<ColumnName>& keys) {
  std::vector<const Column*> columns;
  for (const ColumnName& name : keys) columns.push_back(&table.column(name));
  return columns;
}

bool holds(const Column& column, bool numbers) {
  if (column.kind() == ColumnKind::mixed) {
    for (const Cell& c : column.mixed_cells())
      if (numbers ? c.is_number() : c.kind() == CellKind::text) return true;
    return false;
  }
  // Outside mixed columns only numbers are looked for, and a numeric column counts only once a
  // present cell is found.
  if (!numbers || !column.is_numeric()) return false;
  for (size_t r = 0; r < column.size(); ++r)
    if (!column.is_missing(r)) return true;
  return false;
}

std::vector<KeyKinds> kinds_of(const std::vector<const Column*>& columns) {
  std::vector<KeyKinds> kinds;
  for (const Column* c : columns) kinds.push_back(key_kinds(*c));
  return kinds;
}

std::vector<TextChunk> texts_of(const std::vector<const Column*>& columns) {
  std::vector<TextChunk> texts;
  for (const Column* c : columns) texts = merge_chunks(texts, c->text_chunks());
  return texts;
}

}  // namespace

KeyKinds key_kinds(const Column& column) { return {holds(column, true), holds(column, false)}; }

// With no keys, is_on is false for any shared columns, so left_join builds a real index instead of
// using this one.
JoinIndex::JoinIndex() : JoinIndex(Table(), {}) {}

JoinIndex::JoinIndex(const Table& table, const std::vector<ColumnName>& keys)
    : JoinIndex(keys, key_columns(table, keys), table.row_count()) {}

// Relies on the declaration order of the members: dictionaries_ must exist before row_keys_ uses
// it, and row_index_ needs the hashes of row_keys_.
JoinIndex::JoinIndex(const std::vector<ColumnName>& keys, const std::vector<const Column*>& columns, size_t rows)
    : keys_(keys),
      dictionaries_(keys.size()),
      row_keys_(columns, rows, dictionaries_),
      row_index_(row_keys_.hashes()),
      kinds_(kinds_of(columns)),
      texts_(texts_of(columns)) {}

// Compares as sets of distinct names: keys (a, b) fit names (b, a) but not (a).
bool JoinIndex::is_on(const std::vector<ColumnName>& names) const {
  return names.size() == keys_.size() && std::all_of(names.begin(), names.end(), [&](const ColumnName& n) {
           return std::find(keys_.begin(), keys_.end(), n) != keys_.end();
         });
}

}  // namespace parvela::table
