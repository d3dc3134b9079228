/*
 * Finds code point boundaries by looking for continuation bytes (10xxxxxx), without checking that
 * the text is well formed. White space is decided on the first byte where possible and by decoding
 * otherwise.
 */
#include "table/text_utf8.h"

#include <cstdint>

#include "table/reader_utf8.h"

namespace parvela::table {

namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t code_point_bytes(std::string_view text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && is_continuation(static_cast<unsigned char>(text[end]))) ++end;
  return end - at;
}

// Two and three bytes are enough, because the spaces looked for end at U+3000 (E3 80 80); for
// other lengths the result 0 is no space.
uint32_t decode(std::string_view s) {
  auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i])); };
  if (s.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (s.size() == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return 0;
}

// The code points that Unicode gives the White_Space property.
bool is_unicode_space(uint32_t cp) {
  return cp == 0x85 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
         cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

}  // namespace

bool is_valid_utf8(std::string_view text) { return invalid_utf8_offset(text) == text.size(); }

size_t prefix_bytes(std::string_view text, size_t n) {
  size_t at = 0;
  for (size_t i = 0; i < n && at < text.size(); ++i) at += code_point_bytes(text, at);
  return at;
}

size_t last_code_point_bytes(std::string_view text) {
  // An empty text would make this wrap around, so callers must rule it out first.
  size_t start = text.size() - 1;
  while (start > 0 && is_continuation(static_cast<unsigned char>(text[start]))) --start;
  return text.size() - start;
}

size_t white_space_at(std::string_view text, size_t at) {
  unsigned char c = static_cast<unsigned char>(text[at]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F)) return 1;
  // Below 0xC2 lie the remaining ASCII characters and the continuation bytes; the first space
  // beyond ASCII, U+0085, is C2 85.
  if (c < 0xC2) return 0;
  size_t len = code_point_bytes(text, at);
  return is_unicode_space(decode(text.substr(at, len))) ? len : 0;
}

}  // namespace parvela::table
