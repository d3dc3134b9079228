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

// The store key of a file of the update folder.
inline std::string company_key(const std::string& company, const std::string& file_name) {
  return "update/" + company + "/" + file_name;
}

}  // namespace parvela::listings
