// The side of a left join that many joins share: a table's key dictionaries
// and row index on its key columns, made once instead of on every join
// (listing tables never change after loading). An index keeps the texts of
// its key cells alive, not the table; it stands for the table it was made
// from only as long as that table is unchanged. Making one fails when a key
// column is absent.
#pragma once

#include <vector>

#include "table/cell_order.h"
#include "table/row_keys.h"
#include "table/table.h"

namespace parvela::table {

// Whether a key column holds numbers, and texts; a column of missing cells
// holds neither, whatever its kind.
struct KeyKinds {
  bool numbers = false;
  bool texts = false;
};
KeyKinds key_kinds(const Column& column);

class JoinIndex {
 public:
  JoinIndex();  // of no table, on no keys
  JoinIndex(const Table& table, const std::vector<ColumnName>& keys);

  const std::vector<ColumnName>& keys() const { return keys_; }
  // Whether the index is on exactly these columns, in any order.
  bool is_on(const std::vector<ColumnName>& names) const;
  size_t row_count() const { return row_keys_.hashes().size(); }
  // Of the key column `keys()[k]`.
  const KeyKinds& kinds(size_t k) const { return kinds_[k]; }
  std::span<const KeyDictionary> dictionaries() const { return dictionaries_; }
  const RowKeys& row_keys() const { return row_keys_; }
  const RowIndex& row_index() const { return row_index_; }

 private:
  JoinIndex(const std::vector<ColumnName>& keys, const std::vector<const Column*>& columns, size_t rows);

  std::vector<ColumnName> keys_;
  std::vector<KeyDictionary> dictionaries_;
  RowKeys row_keys_;
  RowIndex row_index_;
  std::vector<KeyKinds> kinds_;
  std::vector<TextChunk> texts_;  // the dictionaries' cells point into them
};

}  // namespace parvela::table
