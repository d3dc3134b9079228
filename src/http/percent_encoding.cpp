/*
 * Builds the encoded text byte by byte, so é, two bytes in UTF-8, becomes %C3%A9 and % itself
 * becomes %25.
 */
#include "http/percent_encoding.h"

namespace parvela::http {
namespace {

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string percent_encode(std::string_view text, Slashes slashes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative, and shifting one would index before
    // hex.
    const auto byte = static_cast<unsigned char>(c);
    if (unreserved(byte) || (slashes == Slashes::kept && c == '/')) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += hex[byte >> 4];
      encoded += hex[byte & 0x0F];
    }
  }
  return encoded;
}

}  // namespace parvela::http
