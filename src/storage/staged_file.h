// A file written under a temporary name in a staging folder and renamed to
// its real name only once it is complete; removed when it never is. Nothing
// partial ever carries the real name.
#pragma once

#include <filesystem>

#include "platform/temporary_file.h"

namespace parvela::storage {

class StagedFile {
 public:
  explicit StagedFile(const std::filesystem::path& staging_folder);

  // Where to write the bytes.
  const std::filesystem::path& path() const { return file_.path(); }
  // Renames the file to `target`, replacing a file there. Throws StorageError.
  void commit(const std::filesystem::path& target);

 private:
  platform::TemporaryFile file_;
};

}  // namespace parvela::storage
