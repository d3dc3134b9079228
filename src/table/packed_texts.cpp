/*
 * Stores a column's cells as text in LZ4 blocks, with an end offset and a kind kept uncompressed
 * for each row. The builder collects texts in one open buffer and seals it into a block when it is
 * full; finish seals the rest. Reading goes the other way, a block at a time, and the kinds tell
 * missing cells from empty texts.
 */
#include "table/packed_texts.h"

#include <lz4.h>

#include "table/table_error.h"
#include "table/text_form.h"

namespace parvela::table {
namespace {

// Large enough for LZ4 to find the repeats between neighbouring texts, small
// enough that a block stays in a core's cache while it is searched.
constexpr size_t kBlockBytes = size_t{64} << 10;

}  // namespace

void PackedTexts::Builder::add(Kind kind, std::string_view text) {
  if (kind == Kind::missing) text = {};
  if (text.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE)) throw TableError("text cell larger than 2 GiB");
  // Seals before the new row is recorded, so that row belongs to the next block. With 65,000 bytes
  // open, a text of 1,000 would pass 65,536 and starts a new block; a text larger than a block
  // gets no further rows after it.
  if (!open_.empty() && open_.size() + text.size() > kBlockBytes) seal_block();
  open_.append(text);
  // Offsets count from the start of the block, not of the column; a row's text begins where the
  // previous row of its block ends, so a missing row repeats that end.
  packed_->ends_.push_back(static_cast<uint32_t>(open_.size()));
  packed_->kinds_.push_back(kind);
  if (open_.size() >= kBlockBytes) seal_block();
}

void PackedTexts::Builder::seal_block() {
  const size_t rows = packed_->size() - open_first_row_;
  if (rows == 0) return;
  Block block{
      .compressed = {}, .first_row = open_first_row_, .rows = rows, .raw_size = static_cast<uint32_t>(open_.size())};
  // A block of only missing or empty cells has rows but no bytes, and is stored without compressed
  // data; unpack_block returns early for it.
  if (!open_.empty()) {
    // LZ4_compressBound gives the worst case, so the output fits even when the texts do not
    // shrink; the excess is released afterwards.
    block.compressed.resize(static_cast<size_t>(LZ4_compressBound(static_cast<int>(open_.size()))));
    const int size = LZ4_compress_default(open_.data(), block.compressed.data(), static_cast<int>(open_.size()),
                                          static_cast<int>(block.compressed.size()));
    if (size <= 0) throw TableError("texts could not be compressed");
    block.compressed.resize(static_cast<size_t>(size));
    block.compressed.shrink_to_fit();
  }
  packed_->blocks_.push_back(std::move(block));
  open_first_row_ = packed_->size();
  open_.clear();
}

PackedTexts PackedTexts::Builder::finish() {
  seal_block();
  // Moves the result out, so the builder is spent after this call.
  return std::move(*packed_);
}

PackedTexts PackedTexts::of(const Column& column) {
  Builder builder(column.kind() == ColumnKind::mixed ? column.utf8() : Utf8::valid);
  for (size_t row = 0; row < column.size(); ++row) {
    const Cell cell = column.cell(row);
    if (cell.is_missing())
      builder.add(Kind::missing);
    else if (cell.kind() == CellKind::text)
      builder.add(Kind::text, cell.text());
    else
      builder.add(Kind::number, cell_text(cell));
  }
  return builder.finish();
}

PackedTexts PackedTexts::missing(size_t rows) {
  Builder builder(Utf8::valid);
  for (size_t row = 0; row < rows; ++row) builder.add(Kind::missing);
  return builder.finish();
}

PackedTexts PackedTexts::concatenate(std::vector<PackedTexts> parts) {
  PackedTexts all;
  for (PackedTexts& part : parts) {
    const size_t offset = all.size();
    for (Block& block : part.blocks_) {
      // Only the first row needs shifting: after 10 earlier rows, a block starting at row 0 starts
      // at row 10, while the end offsets stay relative to their block.
      block.first_row += offset;
      all.blocks_.push_back(std::move(block));
    }
    all.ends_.insert(all.ends_.end(), part.ends_.begin(), part.ends_.end());
    all.kinds_.insert(all.kinds_.end(), part.kinds_.begin(), part.kinds_.end());
    // One unchecked part makes the whole unchecked.
    if (part.utf8_ == Utf8::unchecked) all.utf8_ = Utf8::unchecked;
    part = PackedTexts();
  }
  return all;
}

size_t PackedTexts::packed_bytes() const {
  size_t bytes = ends_.size() * sizeof(uint32_t) + kinds_.size();
  for (const Block& block : blocks_) bytes += block.compressed.size() + sizeof(Block);
  return bytes;
}

size_t PackedTexts::text_bytes() const {
  size_t bytes = 0;
  for (const Block& block : blocks_) bytes += block.raw_size;
  return bytes;
}

void PackedTexts::unpack_block(size_t b, std::string& raw) const {
  const Block& block = blocks_[b];
  raw.resize(block.raw_size);
  if (block.raw_size == 0) return;
  const int size = LZ4_decompress_safe(block.compressed.data(), raw.data(), static_cast<int>(block.compressed.size()),
                                       static_cast<int>(block.raw_size));
  // LZ4 reports malformed data as a negative size, so this one comparison catches both that and a
  // wrong length.
  if (size != static_cast<int>(block.raw_size)) throw TableError("packed texts are corrupt");
}

// Changes the kinds alone; the stored bytes and the missing rows stay as they are.
void PackedTexts::read_texts_as_numbers() {
  for (Kind& kind : kinds_)
    if (kind == Kind::text) kind = Kind::number;
}

// Numbers come back as text cells holding their written form, and missing rows keep the default
// cell. The store's chunks go to the column along with the cells made from them.
Column PackedTexts::unpacked() const {
  TextStore store;
  std::vector<Cell> cells(size());
  visit_blocks(0, block_count(), [&](size_t row, Kind kind, std::string_view text) {
    if (kind != Kind::missing) cells[row] = Cell::of_text(store.add(text));
  });
  return Column::mixed(std::move(cells), store.chunks(), utf8_);
}

}  // namespace parvela::table
