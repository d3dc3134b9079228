// Equality, hashing and ordering of cells as keys of joins, de-duplication,
// grouping and sorting: numbers by value (3 equals 3.0), texts byte for byte
// (UTF-8 byte order is code point order), missing equals missing, a text never
// equals a number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "table/cell.h"
#include "table/column.h"

namespace parvela::table {

inline bool same_key(const Cell& a, const Cell& b) { return Value::same_value(a, b); }

uint64_t key_hash(const Cell& cell);

// Ascending order of two non-missing cells: numbers before date-times before
// Booleans before texts; within a kind by value. Returns <0, 0 or >0.
int compare_keys(const Cell& a, const Cell& b);

// One combined key hash per row over `columns`.
std::vector<uint64_t> row_hashes(std::span<const Column* const> columns, size_t rows);

// Whether row `a` of `left` and row `b` of `right` hold the same key.
bool same_row_key(std::span<const Column* const> left, size_t a, std::span<const Column* const> right, size_t b);

// A chained hash index over row hashes: rows with one hash are visited in
// ascending row order, so matches come out in table order.
class RowIndex {
 public:
  explicit RowIndex(std::span<const uint64_t> hashes);
  static constexpr size_t kEnd = static_cast<size_t>(-1);
  // The first row whose hash may equal `hash`, then next(row) until kEnd.
  size_t first(uint64_t hash) const;
  size_t next(size_t row) const { return next_[row]; }
  uint64_t hash_of(size_t row) const { return hashes_[row]; }

 private:
  std::span<const uint64_t> hashes_;
  std::vector<size_t> heads_;
  std::vector<size_t> next_;
  uint64_t mask_ = 0;
};

}  // namespace parvela::table
