/*
 * Maps bucket keys to paths under one root, makes the folders they need and records each key in
 * call order.
 */
#include "output_folder.h"

#include <fstream>
#include <stdexcept>

#include "platform/platform.h"

namespace parvela::sample_data {

OutputFolder::OutputFolder(std::filesystem::path root) : root_(std::move(root)) {}

// Records the key before the file exists, so the caller must go on to write it.
std::filesystem::path OutputFolder::file_for(std::string_view key) {
  const std::filesystem::path file = root_ / platform::utf8_path(key);
  std::filesystem::create_directories(file.parent_path());
  keys_.emplace_back(key);
  return file;
}

void OutputFolder::write(std::string_view key, std::string_view bytes) {
  const std::filesystem::path file = file_for(key);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out a failed open or write, which the stream's destructor would pass over
  // in silence.
  if (!out.flush()) throw std::runtime_error("cannot write " + platform::path_utf8(file));
}

void OutputFolder::add_folder(std::string_view key) {
  std::filesystem::create_directories(root_ / platform::utf8_path(key));
  keys_.emplace_back(key);
}

}  // namespace parvela::sample_data
