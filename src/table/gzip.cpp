#include "table/gzip.h"

#include <libdeflate.h>
#include <zlib.h>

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

// A member header's own checksum (the FHCRC flag), which libdeflate skips
// and zlib verifies: the low 16 bits of the CRC-32 of the header before it.
// A header too short to hold its fields is left to the decompressor.
void check_header_checksum(std::string_view member) {
  constexpr unsigned char kHeaderCrc = 0x02, kExtra = 0x04, kName = 0x08, kComment = 0x10;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(member[i]); };
  const unsigned char flags = byte(3);
  if (!(flags & kHeaderCrc)) return;
  std::size_t pos = 10;
  if (flags & kExtra) {
    if (member.size() < pos + 2) return;
    pos += 2 + (std::size_t{byte(pos)} | std::size_t{byte(pos + 1)} << 8);
  }
  for (const unsigned char text_field : {kName, kComment}) {
    if (!(flags & text_field)) continue;
    const std::size_t end = member.find('\0', pos);
    if (end == std::string_view::npos) return;
    pos = end + 1;
  }
  if (member.size() < pos + 2) return;
  const uint32_t crc = libdeflate_crc32(0, member.data(), pos);
  if ((crc & 0xffff) != (std::size_t{byte(pos)} | std::size_t{byte(pos + 1)} << 8))
    throw TableError("gzip stream is corrupt or truncated");
}

void check_gzip_start(std::string_view compressed) {
  if (compressed.size() < kMinMemberBytes || static_cast<unsigned char>(compressed[0]) != 0x1f ||
      static_cast<unsigned char>(compressed[1]) != 0x8b)
    throw TableError("not a gzip stream");
}

}  // namespace

std::string gunzip(std::string_view compressed) {
  check_gzip_start(compressed);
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
    check_header_checksum(compressed.substr(in_pos));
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

// zlib rather than libdeflate, which inflates whole members only: on text
// as repetitive as the data files it is about as fast.
struct GunzipStream::Inflater {
  z_stream stream{};
  std::size_t produced = 0;
  std::size_t bound = 0;
  bool over = false;
  ~Inflater() { inflateEnd(&stream); }
};

GunzipStream::GunzipStream(std::string_view compressed) : inflater_(std::make_unique<Inflater>()) {
  check_gzip_start(compressed);
  z_stream& stream = inflater_->stream;
  // 16 + window bits: a gzip member with its header and checksums.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  if (stream.avail_in != compressed.size()) throw TableError(inflation_error("gzip stream"));
  inflater_->bound = inflation_bound(compressed.size());
}

GunzipStream::~GunzipStream() = default;

bool GunzipStream::read(std::string& out, std::size_t bytes) {
  Inflater& in = *inflater_;
  z_stream& stream = in.stream;
  const std::size_t start = out.size();
  while (!in.over && out.size() - start < bytes) {
    const std::size_t room = std::min({bytes - (out.size() - start), in.bound - in.produced + 1, std::size_t{1} << 30});
    const std::size_t before = out.size();
    out.resize(before + room);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
    stream.avail_out = static_cast<uInt>(room);
    const int result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t made = room - stream.avail_out;
    out.resize(before + made);
    in.produced += made;
    if (in.produced > in.bound) throw TableError(inflation_error("gzip stream"));
    if (result == Z_STREAM_END) {
      // Another member may follow; a few bytes that cannot be one are an error.
      if (stream.avail_in == 0) {
        in.over = true;
      } else if (stream.avail_in < kMinMemberBytes) {
        throw TableError("gzip stream is truncated or has trailing data");
      } else {
        inflateReset(&stream);
      }
    } else if (result != Z_OK || (made == 0 && stream.avail_in == 0)) {
      throw TableError("gzip stream is corrupt or truncated");
    }
  }
  return out.size() > start;
}

}  // namespace parvela::table
