#include "number_text.h"

#include <charconv>
#include <cmath>

namespace parvela::sample_data {

std::string decimal_text(double value, int decimals) {
  if (std::isnan(value)) return "";
  char buffer[64];
  // to_chars is exact and locale-free, so the text is the same everywhere.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace parvela::sample_data
