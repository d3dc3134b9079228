/*
 * Decides from its characters whether a text is a number, and turns such texts into integers or
 * doubles. number_form scans the text and picks the form; whole_value and real_value then convert
 * without checking again, so they are meant for texts that number_form has accepted. Conversion
 * goes through std::from_chars, which ignores the locale but takes no leading plus, hence
 * without_plus.
 */
#include "table/reader_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace parvela::table {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view without_plus(std::string_view text) { return !text.empty() && text[0] == '+' ? text.substr(1) : text; }

// Fails both on overflow and on characters left over: 9223372036854775807 fits, one more does not.
bool fits_int64(std::string_view text) {
  int64_t v;
  const std::string_view digits = without_plus(text);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  return error == std::errc() && end == digits.data() + digits.size();
}

// A number text beyond the range of doubles: an infinity when its first
// significant digit, exponent included, stands above the units, else a zero.
// Worked out from the text, as strtod reads the decimal point by the locale.
double out_of_range_value(std::string_view digits) {
  const bool negative = digits.starts_with('-');
  if (negative) digits.remove_prefix(1);
  const std::size_t e = std::min(digits.find_first_of("eE"), digits.size());
  const std::string_view mantissa = digits.substr(0, e);
  int64_t exponent = 0;
  if (e < digits.size()) {
    const std::string_view power = without_plus(digits.substr(e + 1));
    // An exponent too long for 64 bits keeps only its sign. Half the integer range leaves room to
    // add `place` below without overflow.
    if (std::from_chars(power.data(), power.data() + power.size(), exponent).ec != std::errc())
      exponent = power.starts_with('-') ? INT64_MIN / 2 : INT64_MAX / 2;  // beyond 64 bits
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return negative ? -0.0 : 0.0;
  // The power of ten of the first significant digit: 123.4 gives 3 - 0 - 1 = 2, and 0.001 gives 1
  // - 4 = -3. So 0.001e400 stands at 397 and becomes an infinity.
  const int64_t place = static_cast<int64_t>(point) - static_cast<int64_t>(first) - (first < point ? 1 : 0);
  const double magnitude = place + exponent > 0 ? HUGE_VAL : 0.0;
  return negative ? -magnitude : magnitude;
}

}  // namespace

NumberForm number_form(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  // Counts digits on both sides of the point, so "5." and ".5" are reals while "." is no number.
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
  // Out of range: from_chars leaves v untouched.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  (void)end;
  // The same error reports values too large and too small, so the text has to tell which it was.
  if (error == std::errc::result_out_of_range) return out_of_range_value(digits);
  return v;
}

}  // namespace parvela::table
