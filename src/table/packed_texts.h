// A column of long texts that are only ever searched (the listing
// descriptions), kept LZ4-compressed in blocks of about 64 KiB so that they
// take a fraction of their size. Reading a text means decompressing its
// block; a search does that block by block into a buffer of its own.
// Each row holds a text, a missing value, or a number: a number keeps the
// text it was written with (or its text form) but, as in a numeric column,
// is never a text to search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "table/column.h"

namespace parvela::table {

class PackedTexts {
 public:
  enum class Kind : uint8_t { missing, text, number };

  // Builds the column row by row, compressing each block as it fills.
  class Builder {
   public:
    explicit Builder(Utf8 utf8) { packed_->utf8_ = utf8; }
    void add(Kind kind, std::string_view text = {});
    PackedTexts finish();  // the last call: the builder is spent

   private:
    void seal_block();

    std::unique_ptr<PackedTexts> packed_ = std::make_unique<PackedTexts>();
    std::string open_;  // the raw bytes of the block being filled
    size_t open_first_row_ = 0;
  };

  PackedTexts() = default;  // no rows
  // The cells of any column: texts stay texts, other values become numbers
  // written in their text form.
  static PackedTexts of(const Column& column);
  // `rows` missing values.
  static PackedTexts missing(size_t rows);
  // The rows of every part in order; the blocks move, nothing is recompressed.
  static PackedTexts concatenate(std::vector<PackedTexts> parts);

  size_t size() const { return kinds_.size(); }
  Kind kind(size_t row) const { return kinds_[row]; }
  Utf8 utf8() const { return utf8_; }
  // The bytes held, and the bytes of the texts unpacked, for reports of
  // memory use.
  size_t packed_bytes() const;
  size_t text_bytes() const;

  // Calls visit(row, kind, text) for every row of the blocks [first, last)
  // in row order; a text lives only during its call. Blocks are the unit of
  // work that searches share out between threads.
  size_t block_count() const { return blocks_.size(); }
  template <typename Visit>
  void visit_blocks(size_t first, size_t last, Visit&& visit) const;

  // Every row unpacked into a mixed column (numbers as their texts).
  Column unpacked() const;

  // Every text becomes a number: a reader finds a column numeric only once
  // it has seen all of its fields.
  void read_texts_as_numbers();

 private:
  struct Block {
    std::string compressed;
    size_t first_row = 0;
    size_t rows = 0;
    uint32_t raw_size = 0;
  };
  // Decompresses block `b` into `raw`, which is resized to fit.
  void unpack_block(size_t b, std::string& raw) const;

  std::vector<Block> blocks_;
  std::vector<uint32_t> ends_;  // per row: where its text ends in its block
  std::vector<Kind> kinds_;
  Utf8 utf8_ = Utf8::valid;
};

template <typename Visit>
void PackedTexts::visit_blocks(size_t first, size_t last, Visit&& visit) const {
  std::string raw;
  for (size_t b = first; b < last; ++b) {
    const Block& block = blocks_[b];
    unpack_block(b, raw);
    uint32_t start = 0;
    for (size_t row = block.first_row; row < block.first_row + block.rows; ++row) {
      const uint32_t end = ends_[row];
      visit(row, kinds_[row], std::string_view(raw).substr(start, end - start));
      start = end;
    }
  }
}

}  // namespace parvela::table
