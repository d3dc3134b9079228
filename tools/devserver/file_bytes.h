// The whole content of a file, for the few files the service reads at start.
#pragma once

#include <filesystem>
#include <string>

namespace parvela::devserver {

// Throws std::runtime_error naming the file when it cannot be read.
std::string read_file_bytes(const std::filesystem::path& path);

}  // namespace parvela::devserver
