/*
 * Picks an unused-looking name in the staging folder, lets a TemporaryFile hold it, and on commit
 * moves the file to its target, turning a failed move into a StorageError.
 */
#include "storage/staged_file.h"

#include <random>
#include <string>

#include "platform/platform.h"
#include "storage/object_store.h"

namespace parvela::storage {
namespace {

std::filesystem::path staged_name(const std::filesystem::path& staging_folder) {
  // Two draws make it unlikely that downloads sharing a folder meet.
  std::random_device random;
  return staging_folder / (".parvela-download-" + std::to_string(random()) + std::to_string(random()) + ".part");
}

}  // namespace

StagedFile::StagedFile(const std::filesystem::path& staging_folder) : file_(staged_name(staging_folder)) {}

void StagedFile::commit(const std::filesystem::path& target) {
  if (const std::error_code error = file_.move_to(target))
    throw StorageError("Could not move the download to " + platform::path_utf8(target) + ": " + error.message(), false);
}

}  // namespace parvela::storage
