#include "table/gzip.h"

#include <igzip_lib.h>

#include <algorithm>
#include <cstdint>
#include <limits>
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
// What a whole read asks of the stream at a time once its first guess is
// used up.
constexpr std::size_t kGrowthBytes = std::size_t{1} << 20;

// The ISIZE field that ends the stream: the last member's size modulo 2^32.
// Only a first guess for the buffer; the data decides the real size.
std::size_t trailing_isize(std::string_view in) {
  const auto* p = reinterpret_cast<const unsigned char*>(in.data() + in.size() - 4);
  return std::size_t{p[0]} | std::size_t{p[1]} << 8 | std::size_t{p[2]} << 16 | std::size_t{p[3]} << 24;
}

}  // namespace

std::string gunzip(std::string_view compressed) {
  GunzipStream stream(compressed);
  std::string out;
  out.reserve(
      std::min({trailing_isize(compressed), compressed.size() * kTrustedRatio, inflation_bound(compressed.size())}));
  while (stream.read(out, std::max(out.capacity() - out.size(), kGrowthBytes))) {
  }
  if (out.capacity() - out.size() > out.size() / 8) out.shrink_to_fit();
  return out;
}

// ISA-L's inflater, for the whole read and the stream alike: about three
// times as fast as zlib on the data files, a little faster than libdeflate,
// and one inflater means one reading of damaged input. It checks the gzip
// header (its own checksum included) and each member's CRC-32 and size,
// but not the reserved header flags, which must be clear.
struct GunzipStream::Inflater {
  inflate_state state{};
  std::size_t produced = 0;
  std::size_t bound = 0;
  bool over = false;

  // The member in the `left` bytes at `next` (at least kMinMemberBytes).
  void start_member(const char* next, std::size_t left) {
    constexpr unsigned char kReservedFlags = 0xE0;
    if (static_cast<unsigned char>(next[3]) & kReservedFlags) throw TableError("gzip stream is corrupt or truncated");
    isal_inflate_init(&state);
    state.crc_flag = ISAL_GZIP;
    state.next_in = reinterpret_cast<uint8_t*>(const_cast<char*>(next));
    state.avail_in = static_cast<uint32_t>(left);
  }
};

GunzipStream::GunzipStream(std::string_view compressed) : inflater_(std::make_unique<Inflater>()) {
  if (compressed.size() < kMinMemberBytes || static_cast<unsigned char>(compressed[0]) != 0x1f ||
      static_cast<unsigned char>(compressed[1]) != 0x8b)
    throw TableError("not a gzip stream");
  if (compressed.size() > std::numeric_limits<uint32_t>::max()) throw TableError(inflation_error("gzip stream"));
  Inflater& in = *inflater_;
  in.start_member(compressed.data(), compressed.size());
  in.bound = inflation_bound(compressed.size());
}

GunzipStream::~GunzipStream() = default;

bool GunzipStream::read(std::string& out, std::size_t bytes) {
  Inflater& in = *inflater_;
  inflate_state& state = in.state;
  const std::size_t start = out.size();
  while (!in.over && out.size() - start < bytes) {
    const std::size_t room = std::min({bytes - (out.size() - start), in.bound - in.produced + 1, std::size_t{1} << 30});
    const std::size_t before = out.size();
    out.resize(before + room);
    state.next_out = reinterpret_cast<uint8_t*>(out.data() + before);
    state.avail_out = static_cast<uint32_t>(room);
    const int result = isal_inflate(&state);
    const std::size_t made = room - state.avail_out;
    out.resize(before + made);
    in.produced += made;
    if (in.produced > in.bound) throw TableError(inflation_error("gzip stream"));
    if (result != ISAL_DECOMP_OK) throw TableError("gzip stream is corrupt or truncated");
    if (state.block_state == ISAL_BLOCK_FINISH) {
      // Another member may follow; a few bytes that cannot be one are an error.
      if (state.avail_in == 0) {
        in.over = true;
      } else if (state.avail_in < kMinMemberBytes) {
        throw TableError("gzip stream is truncated or has trailing data");
      } else {
        in.start_member(reinterpret_cast<const char*>(state.next_in), state.avail_in);
      }
    } else if (made == 0 && state.avail_in == 0) {
      throw TableError("gzip stream is corrupt or truncated");
    }
  }
  return out.size() > start;
}

}  // namespace parvela::table
