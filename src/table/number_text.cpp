/*
 * Writes numbers into a caller's buffer with std::to_chars, and reads them only after number_form
 * has classed the text. The string overloads copy what the buffer ones produce, so both give the
 * same text.
 */
#include "table/number_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "table/reader_numbers.h"

namespace parvela::table {

std::string_view integer_text(int64_t v, NumberBuffer& buffer) {
  const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v).ptr;
  return {buffer.data(), static_cast<size_t>(end - buffer.data())};
}

std::string integer_text(int64_t v) {
  NumberBuffer buffer;
  return std::string(integer_text(v, buffer));
}

std::string_view real_text(double v, NumberBuffer& buffer) {
  // These special values are returned as views of literals and leave the buffer untouched.
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char* const begin = buffer.data();
  // Zero is below 1e-4 too, so it is excepted from the exponent form and comes out as "0.0".
  const double magnitude = std::fabs(v);
  // to_chars in scientific form writes "1e+16" and "1.5e-07" already; only
  // the fixed form needs the ".0" a whole number lacks.
  if (magnitude != 0 && (magnitude >= 1e16 || magnitude < 1e-4)) {
    const char* end = std::to_chars(begin, begin + buffer.size(), v, std::chars_format::scientific).ptr;
    return {begin, static_cast<size_t>(end - begin)};
  }
  // Two bytes are held back for the suffix: 5000 is written as "5000", has no point and becomes
  // "5000.0", while 0.25 stays as it is.
  char* end = std::to_chars(begin, begin + buffer.size() - 2, v, std::chars_format::fixed).ptr;
  if (std::string_view(begin, static_cast<size_t>(end - begin)).find('.') == std::string_view::npos) {
    *end++ = '.';
    *end++ = '0';
  }
  return {begin, static_cast<size_t>(end - begin)};
}

std::string real_text(double v) {
  NumberBuffer buffer;
  return std::string(real_text(v, buffer));
}

std::optional<int64_t> read_whole_number(std::string_view text) {
  if (number_form(text) != NumberForm::whole) return std::nullopt;
  return whole_value(text);
}

std::optional<double> read_decimal_number(std::string_view text) {
  // Whole numbers pass as well, since only the form none is refused: "12" reads as 12.0.
  if (number_form(text) == NumberForm::none) return std::nullopt;
  return real_value(text);
}

}  // namespace parvela::table
