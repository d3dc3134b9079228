// A fresh folder under the system's temporary folder, removed with its
// contents when the test that made it ends.
#pragma once

#include <filesystem>

namespace parvela::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace parvela::testing
