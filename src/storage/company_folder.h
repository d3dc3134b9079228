// The company folder of the bucket: "update/{COMPANY}/", holding the saved
// conditions of one company flat, a file F under the prefix followed by F.
#pragma once

#include <string>

namespace parvela::storage {

inline std::string company_prefix(const std::string& company) { return "update/" + company + "/"; }

inline std::string company_key(const std::string& company, const std::string& file_name) {
  return company_prefix(company) + file_name;
}

}  // namespace parvela::storage
