#include "table/reader_numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace parvela::table {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view without_plus(std::string_view text) {
  return !text.empty() && text[0] == '+' ? text.substr(1) : text;
}

bool fits_int64(std::string_view text) {
  int64_t v;
  const std::string_view digits = without_plus(text);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  return error == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

NumberForm number_form(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && is_digit(text[i])) ++i, ++digits;
  if (i == n) {
    if (digits == 0) return NumberForm::none;
    return fits_int64(text) ? NumberForm::whole : NumberForm::real;
  }
  if (text[i] == '.') {
    ++i;
    while (i < n && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return NumberForm::none;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < n && is_digit(text[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return NumberForm::none;
  }
  return i == n ? NumberForm::real : NumberForm::none;
}

int64_t whole_value(std::string_view text) {
  int64_t v = 0;
  const std::string_view digits = without_plus(text);
  std::from_chars(digits.data(), digits.data() + digits.size(), v);
  return v;
}

double real_value(std::string_view text) {
  double v = 0;
  const std::string_view digits = without_plus(text);
  // Out-of-range exponents: from_chars leaves v untouched, so say so here.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    std::size_t e = digits.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && digits.find('-', e) != std::string_view::npos;
    const double magnitude = tiny ? 0.0 : HUGE_VAL;
    return digits.starts_with('-') ? -magnitude : magnitude;
  }
  return v;
}

}  // namespace parvela::table
