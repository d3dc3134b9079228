/*
 * Loads a file in one go into a string, as raw bytes without newline translation.
 */
#include "file_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/platform.h"

namespace parvela::devserver {

std::string read_file_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + platform::path_utf8(path));
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw std::runtime_error("cannot read " + platform::path_utf8(path));
  return bytes;
}

}  // namespace parvela::devserver
