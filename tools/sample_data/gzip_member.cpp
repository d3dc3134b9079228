/*
 * Compresses a whole text in one libdeflate call, into a buffer sized for the worst case and then
 * cut to the bytes used.
 */
#include "gzip_member.h"

#include <libdeflate.h>

#include <memory>
#include <stdexcept>

namespace parvela::sample_data {

std::string gzip(std::string_view text) {
  // libdeflate writes a zero modification time into every gzip header.
  const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
      libdeflate_alloc_compressor(6), &libdeflate_free_compressor);
  if (!compressor) throw std::runtime_error("cannot start the gzip compressor");
  // With room for the largest possible result, a size of 0 below means failure.
  std::string out(libdeflate_gzip_compress_bound(compressor.get(), text.size()), '\0');
  out.resize(libdeflate_gzip_compress(compressor.get(), text.data(), text.size(), out.data(), out.size()));
  if (out.empty()) throw std::runtime_error("gzip compression failed");
  return out;
}

}  // namespace parvela::sample_data
