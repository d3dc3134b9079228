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

// A hash index over row hashes: open addressing by hash, and for each
// distinct hash a chain of its rows in ascending order, so matches come out
// in table order. Equal hashes do not prove equal keys; callers compare.
class RowIndex {
 public:
  explicit RowIndex(std::span<const uint64_t> hashes);
  static constexpr size_t kEnd = static_cast<size_t>(-1);
  // The first row with exactly this hash, then next(row) until kEnd.
  size_t first(uint64_t hash) const {
    for (size_t b = hash & mask_;; b = (b + 1) & mask_) {
      if (buckets_[b].head == kEnd || buckets_[b].hash == hash) return buckets_[b].head;
    }
  }
  size_t next(size_t row) const { return next_[row]; }
  void prefetch(uint64_t hash) const { prefetch_address(&buckets_[hash & mask_]); }
  void prefetch_next(size_t row) const { prefetch_address(&next_[row]); }

 private:
  struct Bucket {
    uint64_t hash = 0;
    size_t head = kEnd;
  };
  std::vector<Bucket> buckets_;
  std::vector<size_t> next_;
  uint64_t mask_ = 0;
};

}  // namespace parvela::table
