/*
 * Moves whole files between disk and strings in binary mode, so that line endings are not
 * translated on any platform.
 */
#include "support/test_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/platform.h"

namespace parvela::testing {

void write_file(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this check covers opening and
  // writing.
  if (!out) throw std::runtime_error("cannot write " + platform::path_utf8(file));
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A stream that did not open is at its end at once, which gives the empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string read_existing_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + platform::path_utf8(file));
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace parvela::testing
