#include "listings/search/entry_check.h"

namespace parvela::listings {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one point, at least one digit; advances `at`.
bool read_mantissa(std::string_view text, size_t& at) {
  size_t digits = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    if (is_digit(text[at])) {
      ++digits;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  return digits > 0;
}

bool read_exponent(std::string_view text, size_t& at) {
  if (at == text.size() || (text[at] != 'e' && text[at] != 'E')) return true;
  ++at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const size_t start = at;
  while (at < text.size() && is_digit(text[at])) ++at;
  return at > start;
}

bool reads_as_real_number(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  size_t at = 0;
  if (text[at] == '+' || text[at] == '-') ++at;
  return read_mantissa(text, at) && read_exponent(text, at) && at == text.size();
}

}  // namespace

bool number_entry_accepts(std::string_view text) {
  return text.empty() || text == "-" || reads_as_real_number(text);
}

std::string number_entry_warning(std::string_view widget_name) {
  if (widget_name == "e_floor_min" || widget_name == "e_floor_max") {
    return "숫자와 음수 기호(-)만 입력할 수 있습니다.";
  }
  return "숫자만 입력할 수 있습니다.";
}

}  // namespace parvela::listings
