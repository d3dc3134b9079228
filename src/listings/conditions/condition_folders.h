// Where the saved conditions of a company live: the local update folder,
// the home folder (for temporary files, on the update folder's volume but
// outside it) and the company folder "update/{COMPANY}/" of the store.
#pragma once

#include <filesystem>
#include <string>

namespace parvela::listings {

struct ConditionFolders {
  std::filesystem::path update_folder;
  std::filesystem::path home_folder;
  std::string company;
};

}  // namespace parvela::listings
