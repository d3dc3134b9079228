/*
 * Copies texts one behind the other into chunks and returns views of the copies. A new text goes
 * only into the unused tail of the newest chunk, and a full chunk is followed by another instead
 * of being enlarged, so earlier views stay valid.
 */
#include "table/text_store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "table/table_error.h"

namespace parvela::table {

namespace {
constexpr size_t kLargestChunk = size_t{1} << 20;
}

void TextStore::start_chunk(size_t at_least) {
  size_t size = std::max(at_least, next_size_);
  // Sizes double from 4096 up to the cap, whatever this chunk got: a first text of 5000 bytes
  // fills a chunk of exactly 5000, and the next default is 8192.
  next_size_ = std::min(next_size_ * 2, kLargestChunk);
  std::shared_ptr<char[]> chunk(new char[size]);
  free_ = chunk.get();
  room_ = size;
  chunks_.push_back(std::move(chunk));
}

std::string_view TextStore::add(std::string_view text) {
  if (text.size() >= std::numeric_limits<uint32_t>::max()) throw TableError("text cell larger than 4 GiB");
  if (text.empty()) return {};
  if (text.size() > room_) start_chunk(text.size());
  std::memcpy(free_, text.data(), text.size());
  std::string_view copy(free_, text.size());
  free_ += text.size();
  room_ -= text.size();
  return copy;
}

std::vector<TextChunk> merge_chunks(const std::vector<TextChunk>& a, const std::vector<TextChunk>& b) {
  std::vector<TextChunk> all(a);
  all.insert(all.end(), b.begin(), b.end());
  // Chunks are the same when their addresses are; sorting by address brings the copies together,
  // as std::unique drops only neighbours.
  auto by_address = [](const TextChunk& x, const TextChunk& y) { return x.get() < y.get(); };
  std::sort(all.begin(), all.end(), by_address);
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

}  // namespace parvela::table
