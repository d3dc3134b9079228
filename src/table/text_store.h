// Text bytes of mixed columns live in immutable chunks shared by every column
// that points into them, so copies, filters and joins never copy a text.
// A TextStore appends texts into chunks of growing size; once a chunk is
// handed out (chunks()) its bytes never change or move.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace parvela::table {

using TextChunk = std::shared_ptr<const char[]>;

class TextStore {
 public:
  // The copy stays valid as long as the chunk that holds it lives.
  std::string_view add(std::string_view text);
  const std::vector<TextChunk>& chunks() const { return chunks_; }

 private:
  void start_chunk(size_t at_least);

  std::vector<TextChunk> chunks_;
  char* free_ = nullptr;
  size_t room_ = 0;
  size_t next_size_ = 4096;
};

// The chunks of both lists, each once.
std::vector<TextChunk> merge_chunks(const std::vector<TextChunk>& a, const std::vector<TextChunk>& b);

}  // namespace parvela::table
