/*
 * Looks for the charset parameter in the header value, then converts a Latin-1 body byte by byte
 * or copies the body unchanged. declared_charset returns lower case, which is_latin1 relies on
 * because it compares exactly.
 */
#include "http/charset.h"

#include <array>

#include "http/ascii.h"

namespace parvela::http {
namespace {

bool is_latin1(std::string_view charset) {
  static constexpr std::array<std::string_view, 5> names = {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin-1",
                                                            "latin1"};
  return std::find(names.begin(), names.end(), charset) != names.end();
}

std::string latin1_to_utf8(std::string_view body) {
  std::string text;
  text.reserve(body.size());
  for (const char c : body) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text.push_back(c);
    } else {
      // A Latin-1 byte equals its code point, so two UTF-8 bytes always suffice: 0xE9 becomes 0xC0
      // | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
      text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return text;
}

std::string_view unquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::string declared_charset(std::string_view content_type) {
  std::size_t start = content_type.find(';');
  while (start != std::string_view::npos) {
    const std::size_t end = content_type.find(';', start + 1);
    // For the last parameter end is npos; the count is then larger than what is left, and substr
    // cuts it to the rest of the text.
    const std::string_view parameter = content_type.substr(start + 1, end - start - 1);
    const std::size_t equals = parameter.find('=');
    if (equals != std::string_view::npos && equal_ignoring_case(trim_blanks(parameter.substr(0, equals)), "charset")) {
      // The first charset parameter wins, even when its value is empty.
      return ascii_lower(unquote(trim_blanks(parameter.substr(equals + 1))));
    }
    start = end;
  }
  return {};
}

std::string decode_text(std::string_view body, std::string_view content_type) {
  if (is_latin1(declared_charset(content_type))) return latin1_to_utf8(body);
  return std::string(body);
}

}  // namespace parvela::http
