// Decompression of gzip streams (one or more members, read in order).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace parvela::table {

// The decompressed content of `compressed`. Throws TableError when the stream
// is not gzip, is truncated or corrupt (checksums included), or expands past
// the bounds of reader_limits.h.
std::string gunzip(std::string_view compressed);

// The same decompression a piece at a time, for a text that need never be
// whole in memory. Throws what gunzip throws, when the bytes that show it
// are reached.
class GunzipStream {
 public:
  explicit GunzipStream(std::string_view compressed);
  ~GunzipStream();
  GunzipStream(const GunzipStream&) = delete;
  GunzipStream& operator=(const GunzipStream&) = delete;

  // Appends up to `bytes` decompressed bytes to `out`; false, appending
  // nothing, once the stream is over.
  bool read(std::string& out, std::size_t bytes);

 private:
  struct Inflater;
  std::unique_ptr<Inflater> inflater_;
};

}  // namespace parvela::table
