// A file written under a temporary name in a staging folder and renamed to
// its real name only once it is complete; removed when it never is. Nothing
// partial ever carries the real name.
#pragma once

#include <filesystem>

namespace parvela::storage {

class StagedFile {
 public:
  explicit StagedFile(const std::filesystem::path& staging_folder);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Where to write the bytes.
  const std::filesystem::path& path() const { return path_; }
  // Renames the file to `target`, replacing a file there. Throws StorageError.
  void commit(const std::filesystem::path& target);

 private:
  std::filesystem::path path_;
  bool committed_ = false;
};

}  // namespace parvela::storage
