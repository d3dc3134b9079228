#include "storage/staged_file.h"

#include <random>
#include <string>

#include "platform/platform.h"
#include "storage/object_store.h"

namespace parvela::storage {

StagedFile::StagedFile(const std::filesystem::path& staging_folder) {
  std::random_device random;
  path_ = staging_folder / (".parvela-download-" + std::to_string(random()) + std::to_string(random()) + ".part");
}

StagedFile::~StagedFile() {
  if (committed_) return;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

void StagedFile::commit(const std::filesystem::path& target) {
  std::error_code error;
  std::filesystem::rename(path_, target, error);
  if (error)
    throw StorageError("Could not move the download to " + platform::path_utf8(target) + ": " + error.message(), false);
  committed_ = true;
}

}  // namespace parvela::storage
