#include "table/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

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

namespace {

size_t digits_at(std::string_view t, size_t at) {
  size_t end = at;
  while (end < t.size() && t[end] >= '0' && t[end] <= '9') ++end;
  return end - at;
}

std::string_view without_plus(std::string_view t) {
  return !t.empty() && t[0] == '+' ? t.substr(1) : t;
}

bool is_decimal(std::string_view t) {
  size_t at = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
  size_t whole = digits_at(t, at);
  at += whole;
  size_t fraction = 0;
  if (at < t.size() && t[at] == '.') {
    fraction = digits_at(t, at + 1);
    at += 1 + fraction;
  }
  if (whole + fraction == 0) return false;
  if (at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
    ++at;
    if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
    size_t exponent = digits_at(t, at);
    if (exponent == 0) return false;
    at += exponent;
  }
  return at == t.size();
}

}  // namespace

std::optional<int64_t> read_whole_number(std::string_view text) {
  std::string_view t = without_plus(text);
  if (t.empty() || (t.size() != text.size() && t[0] == '-')) return std::nullopt;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<double> read_decimal_number(std::string_view text) {
  if (!is_decimal(text)) return std::nullopt;
  std::string_view t = without_plus(text);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Out of range: from_chars refuses, the value is the infinity or zero it rounds to.
  if (ec == std::errc::result_out_of_range) return std::strtod(std::string(t).c_str(), nullptr);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

}  // namespace parvela::table
