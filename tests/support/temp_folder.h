// A fresh folder under the system's temporary folder for one test, removed
// with its contents when the test is done.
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
