// A folder laid out as the bucket: the object under key K is the file DIR/K,
// and a folder marker "D/" is the folder D itself. The folder keeps the keys
// in the order they were written, for whoever sends them on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace parvela::sample_data {

class OutputFolder {
 public:
  explicit OutputFolder(std::filesystem::path root);

  // The file that holds `key`, its folders made; the key is recorded.
  std::filesystem::path file_for(std::string_view key);
  // Writes the object `key` whole. Throws std::runtime_error when it cannot.
  void write(std::string_view key, std::string_view bytes);
  // The folder marker `key` (ending in "/").
  void add_folder(std::string_view key);

  const std::vector<std::string>& keys() const { return keys_; }

 private:
  std::filesystem::path root_;
  std::vector<std::string> keys_;
};

}  // namespace parvela::sample_data
