#include "table/gzip.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "table/reader_limits.h"
#include "table/table_error.h"

namespace parvela::table {
namespace {

// Header (10) and trailer (8) of the smallest possible member.
constexpr std::size_t kMinMemberBytes = 18;
// How far the stored size is believed before the data has to prove it: a
// forged size must not reserve much more memory than real text would need.
constexpr std::size_t kTrustedRatio = 32;

struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// The ISIZE field that ends the stream: the last member's size modulo 2^32.
// Only a first guess for the buffer; the data decides the real size.
std::size_t trailing_isize(std::string_view in) {
  const auto* p = reinterpret_cast<const unsigned char*>(in.data() + in.size() - 4);
  return std::size_t{p[0]} | std::size_t{p[1]} << 8 | std::size_t{p[2]} << 16 |
         std::size_t{p[3]} << 24;
}

}  // namespace

std::string gunzip(std::string_view compressed) {
  if (compressed.size() < kMinMemberBytes || static_cast<unsigned char>(compressed[0]) != 0x1f ||
      static_cast<unsigned char>(compressed[1]) != 0x8b)
    throw TableError("not a gzip stream");
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
      libdeflate_alloc_decompressor());
  if (!decompressor) throw std::bad_alloc();

  const std::size_t bound = inflation_bound(compressed.size());
  std::string out;
  std::size_t in_pos = 0;
  std::size_t guess = std::min(trailing_isize(compressed), compressed.size() * kTrustedRatio);
  while (in_pos < compressed.size()) {
    if (compressed.size() - in_pos < kMinMemberBytes)
      throw TableError("gzip stream is truncated or has trailing data");
    const std::size_t room = bound - out.size();
    std::size_t capacity = std::min(guess, room);
    for (;;) {
      const std::size_t start = out.size();
      out.resize(start + capacity);
      std::size_t used_in = 0, produced = 0;
      const libdeflate_result result = libdeflate_gzip_decompress_ex(
          decompressor.get(), compressed.data() + in_pos, compressed.size() - in_pos,
          out.data() + start, capacity, &used_in, &produced);
      if (result == LIBDEFLATE_SUCCESS) {
        out.resize(start + produced);
        in_pos += used_in;
        break;
      }
      out.resize(start);
      if (result != LIBDEFLATE_INSUFFICIENT_SPACE)
        throw TableError("gzip stream is corrupt or truncated");
      if (capacity == room) throw TableError(inflation_error("gzip stream"));
      capacity = std::min(std::max(capacity * 2, std::size_t{1} << 20), room);
    }
    guess = (compressed.size() - in_pos) * 4;
  }
  if (out.capacity() - out.size() > out.size() / 8) out.shrink_to_fit();
  return out;
}

}  // namespace parvela::table
