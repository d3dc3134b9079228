// A file written under a temporary name and given its real name only once it
// is whole. Until then the file is removed when its guard goes, on a failure
// as on an exception, so nothing partial is left behind or carries the name.
#pragma once

#include <filesystem>
#include <system_error>
#include <utility>

namespace parvela::platform {

class TemporaryFile {
 public:
  explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Where to write the bytes.
  const std::filesystem::path& path() const { return path_; }
  // Renames the file to `target`, replacing a file there. On failure the
  // file stays temporary and the error is returned for the caller to word.
  std::error_code move_to(const std::filesystem::path& target);

 private:
  std::filesystem::path path_;
  bool moved_ = false;
};

}  // namespace parvela::platform
