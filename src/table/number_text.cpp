#include "table/number_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "table/reader_numbers.h"

namespace parvela::table {

std::string integer_text(int64_t v) {
  char buf[24];
  auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

namespace {

// to_chars in scientific form writes "1e+16" and "1.5e-07" already; only the
// fixed form needs the ".0" a whole number lacks.
std::string scientific_text(double v) {
  char buf[40];
  auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
  return std::string(buf, end);
}

std::string fixed_text(double v) {
  char buf[40];
  auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr;
  std::string text(buf, end);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string real_text(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  double magnitude = std::fabs(v);
  if (magnitude != 0 && (magnitude >= 1e16 || magnitude < 1e-4)) return scientific_text(v);
  return fixed_text(v);
}

std::optional<int64_t> read_whole_number(std::string_view text) {
  if (number_form(text) != NumberForm::whole) return std::nullopt;
  return whole_value(text);
}

std::optional<double> read_decimal_number(std::string_view text) {
  if (number_form(text) == NumberForm::none) return std::nullopt;
  return real_value(text);
}

}  // namespace parvela::table
