/*
 * Makes a randomly named folder on construction and deletes it on destruction.
 */
#include "support/temp_folder.h"

#include <random>
#include <string>

namespace parvela::testing {

TempFolder::TempFolder() {
  std::random_device random;
  path_ =
      std::filesystem::temp_directory_path() / ("parvela-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // With an error_code, a failed removal cannot throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace parvela::testing
