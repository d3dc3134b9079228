// Whole files written and read back by the tests, byte for byte.
#pragma once

#include <filesystem>
#include <string>

namespace parvela::testing {

// Throws std::runtime_error when the file cannot be written.
void write_file(const std::filesystem::path& file, const std::string& bytes);

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& file);

// The file's bytes; throws std::runtime_error when it cannot be read, so that
// two missing files never compare equal.
std::string read_existing_file(const std::filesystem::path& file);

}  // namespace parvela::testing
