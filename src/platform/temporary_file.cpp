#include "platform/temporary_file.h"

namespace parvela::platform {

TemporaryFile::~TemporaryFile() {
  if (moved_) return;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

std::error_code TemporaryFile::move_to(const std::filesystem::path& target) {
  std::error_code error;
  std::filesystem::rename(path_, target, error);
  moved_ = !error;
  return error;
}

}  // namespace parvela::platform
