// Row keys for joins, de-duplication and grouping. Every distinct key cell
// of a column gets a small code (cells equal as keys share it), so rows
// compare by a few integers instead of by cells and texts scattered in
// memory. Tables whose keys must meet are encoded with the same
// dictionaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "table/cell.h"
#include "table/column.h"

namespace parvela::table {

class KeyDictionary {
 public:
  // The code of a cell the dictionary has not seen: it equals no other code.
  static constexpr uint32_t kUnseen = UINT32_MAX;

  KeyDictionary();
  // The code of `cell` (whose key_hash is `hash`), a new one when no equal
  // cell was seen. Text cells must outlive the dictionary (their columns do).
  uint32_t code(const Cell& cell, uint64_t hash);
  // The code of an equal cell seen before, or kUnseen.
  uint32_t find(const Cell& cell, uint64_t hash) const;
  void prefetch(uint64_t hash) const { prefetch_address(&slots_[hash & mask_]); }

 private:
  // A slot keeps the start of a text, so that short keys (dong names, lot
  // numbers) compare without a visit to wherever their text lives.
  static constexpr size_t kPrefix = 16;
  struct Slot {
    uint64_t hash = 0;
    uint32_t code_plus_one = 0;       // 0: empty
    uint32_t text_size_plus_one = 0;  // 0: not a text
    char prefix[kPrefix] = {};
  };
  static_assert(sizeof(Slot) == 32);
  bool holds(const Slot& slot, const Cell& cell) const;
  // The slot holding an equal cell, or the empty slot where it would go.
  size_t slot_of(const Cell& cell, uint64_t hash) const;
  void grow();

  std::vector<Slot> slots_;
  std::vector<Cell> cells_;  // one per code
  uint64_t mask_ = 0;
};

class RowKeys {
 public:
  // One dictionary per column, shared with every table compared with these
  // keys; cells not seen before get new codes.
  RowKeys(std::span<const Column* const> columns, size_t rows, std::span<KeyDictionary> dictionaries);
  // Rows [first, first + rows) coded by dictionaries that stay as they are:
  // a cell they have not seen gets KeyDictionary::kUnseen, and its row is
  // the same as no row coded by them.
  RowKeys(std::span<const Column* const> columns, size_t first, size_t rows,
          std::span<const KeyDictionary> dictionaries);

  std::span<const uint64_t> hashes() const { return hashes_; }
  bool same(size_t row, const RowKeys& other, size_t other_row) const {
    const uint32_t* a = &codes_[row * width_];
    const uint32_t* b = &other.codes_[other_row * width_];
    for (size_t k = 0; k < width_; ++k)
      if (a[k] != b[k]) return false;
    return true;
  }
  void prefetch(size_t row) const { prefetch_address(&codes_[row * width_]); }

 private:
  // Codes every row, column by column; `code_of(k, cell, hash)` gives the
  // code of a cell of column k.
  template <typename CodeOf>
  void encode(std::span<const Column* const> columns, size_t first, std::span<const KeyDictionary> dictionaries,
              CodeOf code_of);

  size_t width_;
  std::vector<uint32_t> codes_;  // row-major: width_ codes per row
  std::vector<uint64_t> hashes_;
};

}  // namespace parvela::table
