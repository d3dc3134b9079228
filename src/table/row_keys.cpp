/*
 * Gives cells small integer codes and rows a hash of their codes. KeyDictionary is an
 * open-addressing hash table whose slots point into cells_, where a cell's index is its code.
 * RowKeys runs each key column through its own dictionary, filling codes_ and hashes_ together.
 * One constructor adds new cells to the dictionaries, the other only looks them up, so the
 * dictionaries must be filled before the second is of use.
 */
#include "table/row_keys.h"

#include <algorithm>
#include <cstring>

#include "table/cell_order.h"
#include "table/table_error.h"

namespace parvela::table {

namespace {

uint64_t mix_code(uint64_t h, uint32_t code) {
  h ^= code + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h *= 0xff51afd7ed558ccdULL;
  return h ^ (h >> 32);
}

// Cells looked ahead while encoding: a dictionary of many keys is larger
// than the cache, and the texts of a taken column lie scattered.
constexpr size_t kLookAhead = 16;

}  // namespace

// The slot count stays a power of two, so that hash & mask_ picks a slot; the mask is always one
// less than the count.
KeyDictionary::KeyDictionary() : slots_(64), mask_(63) {}

void KeyDictionary::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.size() * 2, Slot{});
  mask_ = slots_.size() - 1;
  // Slots carry their full hash and hold distinct keys, so they move without hashing or comparing
  // a cell again.
  for (const Slot& s : old) {
    if (s.code_plus_one == 0) continue;
    size_t b = s.hash & mask_;
    while (slots_[b].code_plus_one != 0) b = (b + 1) & mask_;
    slots_[b] = s;
  }
}

bool KeyDictionary::holds(const Slot& slot, const Cell& cell) const {
  bool slot_is_text = slot.text_size_plus_one != 0;
  if (slot_is_text != (cell.kind() == CellKind::text)) return false;
  if (!slot_is_text) return same_key(cells_[slot.code_plus_one - 1], cell);
  std::string_view text = cell.text();
  if (text.size() != slot.text_size_plus_one - 1) return false;
  // Keys are short: a loop over their bytes costs less than a library call.
  const size_t prefix = std::min(text.size(), kPrefix);
  for (size_t i = 0; i < prefix; ++i)
    if (slot.prefix[i] != text[i]) return false;
  // Up to 16 bytes the prefix was the whole text; only longer ones need the stored cell.
  return text.size() <= kPrefix || cells_[slot.code_plus_one - 1].text() == text;
}

// Linear probing, which ends because code() keeps at least half of the slots empty.
size_t KeyDictionary::slot_of(const Cell& cell, uint64_t hash) const {
  size_t b = hash & mask_;
  while (slots_[b].code_plus_one != 0 && !(slots_[b].hash == hash && holds(slots_[b], cell))) b = (b + 1) & mask_;
  return b;
}

uint32_t KeyDictionary::find(const Cell& cell, uint64_t hash) const {
  return slots_[slot_of(cell, hash)].code_plus_one - 1;  // empty: 0 - 1 is kUnseen
}

uint32_t KeyDictionary::code(const Cell& cell, uint64_t hash) {
  const size_t b = slot_of(cell, hash);
  if (slots_[b].code_plus_one != 0) return slots_[b].code_plus_one - 1;
  // Keeps every code below kUnseen, and code + 1 from wrapping to 0, the mark of an empty slot.
  if (cells_.size() >= kUnseen - 1) throw TableError("too many distinct keys");
  auto code = static_cast<uint32_t>(cells_.size());
  cells_.push_back(cell);
  Slot& slot = slots_[b];
  slot.hash = hash;
  slot.code_plus_one = code + 1;
  if (cell.kind() == CellKind::text) {
    slot.text_size_plus_one = static_cast<uint32_t>(cell.text().size()) + 1;
    // An empty text may have no bytes behind it, and memcpy takes none.
    if (!cell.text().empty()) std::memcpy(slot.prefix, cell.text().data(), std::min(cell.text().size(), kPrefix));
  }
  // The 33rd key doubles 64 slots to 128. This comes last because growing replaces the slots,
  // leaving `slot` and `b` stale.
  if (cells_.size() * 2 > slots_.size()) grow();
  return code;
}

template <typename CodeOf>
void RowKeys::encode(std::span<const Column* const> columns, size_t first, std::span<const KeyDictionary> dictionaries,
                     CodeOf code_of) {
  const size_t rows = hashes_.size();
  std::vector<uint64_t> cell_hashes(rows);
  for (size_t k = 0; k < width_; ++k) {
    const Column& column = *columns[k];
    // Hashing is a pass of its own, so that the coding pass knows the hashes 16 rows ahead and can
    // prefetch their slots.
    for (size_t r = 0; r < rows; ++r) {
      if (r + kLookAhead < rows) prefetch_text(column.cell(first + r + kLookAhead));
      cell_hashes[r] = key_hash(column.cell(first + r));
    }
    for (size_t r = 0; r < rows; ++r) {
      if (r + kLookAhead < rows) dictionaries[k].prefetch(cell_hashes[r + kLookAhead]);
      const uint32_t code = code_of(k, column.cell(first + r), cell_hashes[r]);
      // With three columns, row 2 has its code for column 1 at index 7.
      codes_[r * width_ + k] = code;
      // Both constructors start from the same seed, so rows with equal codes in two tables also
      // have equal hashes.
      hashes_[r] = mix_code(hashes_[r], code);
    }
  }
}

RowKeys::RowKeys(std::span<const Column* const> columns, size_t rows, std::span<KeyDictionary> dictionaries)
    : width_(columns.size()), codes_(rows * columns.size()), hashes_(rows, 0x2545f4914f6cdd1dULL) {
  encode(columns, 0, dictionaries,
         [&](size_t k, const Cell& cell, uint64_t hash) { return dictionaries[k].code(cell, hash); });
}

RowKeys::RowKeys(std::span<const Column* const> columns, size_t first, size_t rows,
                 std::span<const KeyDictionary> dictionaries)
    : width_(columns.size()), codes_(rows * columns.size()), hashes_(rows, 0x2545f4914f6cdd1dULL) {
  encode(columns, first, dictionaries,
         [&](size_t k, const Cell& cell, uint64_t hash) { return dictionaries[k].find(cell, hash); });
}

}  // namespace parvela::table
