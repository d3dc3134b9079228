// Case and white space of the ASCII texts that HTTP header fields are made of.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace parvela::http {

// Folds and trims text by fixed ASCII ranges, without the locale, so bytes above 0x7F pass
// unchanged. The one-character ascii_lower serves both the string version and the comparison.
// trim_blanks copies nothing: its result points into the argument's characters, which must outlive
// it.
inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return ascii_lower(c); });
  return lower;
}

inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
  // Passing both ends makes texts of unequal length differ instead of reading past the shorter
  // one.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

inline std::string_view trim_blanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace parvela::http
