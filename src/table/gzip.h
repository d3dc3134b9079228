// Decompression of gzip streams (one or more members, read in order).
#pragma once

#include <string>
#include <string_view>

namespace parvela::table {

// The decompressed content of `compressed`. Throws TableError when the stream
// is not gzip, is truncated or corrupt (checksums included), or expands past
// the bounds of reader_limits.h.
std::string gunzip(std::string_view compressed);

}  // namespace parvela::table
