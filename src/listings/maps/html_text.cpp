/*
 * Escapes text byte by byte for two places in a page: HTML, and a string literal inside a script.
 */
#include "listings/maps/html_text.h"

namespace parvela::listings::maps {

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

void append_script_string(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  // Everything before done is already in out, so an unescaped run is copied in one append when the
  // next escape or the end comes.
  size_t done = 0;
  const auto escape = [&](size_t at, size_t length, std::string_view with) {
    out.append(text, done, at - done);
    out += with;
    done = at + length;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"') {
      escape(i, 1, "\\\"");
    } else if (c == '\\') {
      escape(i, 1, "\\\\");
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      const char code[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
      escape(i, 1, std::string_view(code, sizeof code));
    } else if (c == 0xE2 && text.compare(i, 3, "\xE2\x80\xA8") == 0) {
      // The loop still passes the two remaining bytes, but neither matches a branch, and done
      // already lies past them.
      escape(i, 3, "\\u2028");
    } else if (c == 0xE2 && text.compare(i, 3, "\xE2\x80\xA9") == 0) {
      escape(i, 3, "\\u2029");
    }
  }
  out.append(text, done);
  out += '"';
}

}  // namespace parvela::listings::maps
