// Compression of the gzip data files.
#pragma once

#include <string>
#include <string_view>

namespace parvela::sample_data {

// `text` as one gzip member with a zero modification time, so the bytes
// depend on the text alone.
std::string gzip(std::string_view text);

}  // namespace parvela::sample_data
