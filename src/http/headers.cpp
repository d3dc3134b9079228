/*
 * Keeps fields in a vector and scans it from the front, so repeated names are stored and find
 * copies the earliest.
 */
#include "http/headers.h"

#include "http/ascii.h"

namespace parvela::http {

void Headers::add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

std::optional<std::string> Headers::find(std::string_view name) const {
  for (const auto& [field, value] : fields_) {
    if (equal_ignoring_case(field, name)) return value;
  }
  return std::nullopt;
}

}  // namespace parvela::http
