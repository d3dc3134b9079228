// Texts in data files and form entries often carry blanks (spaces, tabs,
// line breaks) around what they hold: a number, a floor, a station. Readers
// of such texts take them without.
#pragma once

#include <string_view>

namespace parvela::table {

inline std::string_view without_blanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace parvela::table
