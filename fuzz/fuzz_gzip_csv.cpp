// The gzip CSV readers on gzip streams: the whole-text reader, and the
// streamed one beside it (check_streamed_read).
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parvela::fuzz::check_streamed_read(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
