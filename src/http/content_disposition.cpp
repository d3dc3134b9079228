/*
 * Reads the value from left to right with a Cursor whose methods consume what they match, so the
 * order of the calls spells out the grammar. disposition_filename keeps its candidates until the
 * whole value has been read, because a later syntax error must still discard them. A filename*
 * that decode_extended cannot read is no such error and leaves the plain name in place.
 */
#include "http/content_disposition.h"

#include <charconv>

#include "http/ascii.h"

namespace parvela::http {
namespace {

bool is_token_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Text allowed inside a quoted string, and after its backslash: no control
// characters; bytes above 0x7F pass (obs-text).
bool is_quoted_char(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return c == '\t' || (byte >= 0x20 && byte != 0x7F);
}

class Cursor {
 public:
  explicit Cursor(std::string_view text) : rest_(text) {}

  bool at_end() const { return rest_.empty(); }

  void skip_blanks() {
    while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) rest_.remove_prefix(1);
  }

  bool take(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // Takes the longest run of token characters; when there is none, it returns nothing and leaves
  // the position as it was.
  std::optional<std::string_view> token() {
    std::size_t length = 0;
    while (length < rest_.size() && is_token_char(rest_[length])) ++length;
    if (length == 0) return std::nullopt;
    const std::string_view token = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return token;
  }

  // A token or a quoted string, unquoted.
  std::optional<std::string> value() {
    if (!take('"')) {
      const auto plain = token();
      return plain ? std::optional<std::string>(*plain) : std::nullopt;
    }
    std::string text;
    while (!rest_.empty() && rest_.front() != '"') {
      // The backslash is dropped and the character after it taken literally, so an escaped quote
      // does not end the loop: "a\"b" yields a"b.
      if (rest_.front() == '\\') rest_.remove_prefix(1);
      if (rest_.empty() || !is_quoted_char(rest_.front())) return std::nullopt;
      text += rest_.front();
      rest_.remove_prefix(1);
    }
    // Reaching the end of the text without a closing quote makes the value invalid.
    if (!take('"')) return std::nullopt;
    return text;
  }

 private:
  std::string_view rest_;
};

// charset "'" [language] "'" percent-encoded bytes; only UTF-8 is read.
std::optional<std::string> decode_extended(std::string_view value) {
  const std::size_t charset_end = value.find('\'');
  if (charset_end == std::string_view::npos || !equal_ignoring_case(value.substr(0, charset_end), "utf-8")) {
    return std::nullopt;
  }
  const std::size_t language_end = value.find('\'', charset_end + 1);
  if (language_end == std::string_view::npos) return std::nullopt;
  std::string decoded;
  for (std::size_t at = language_end + 1; at < value.size(); ++at) {
    if (value[at] != '%') {
      decoded += value[at];
      continue;
    }
    unsigned byte = 0;
    const char* digits = value.data() + at + 1;
    // The length test comes first so that from_chars never reads beyond the view. Comparing the
    // end pointer demands two hex digits: "%4G" stops after one and is refused, as is a "%4" at
    // the end.
    if (at + 2 >= value.size() || std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) {
      return std::nullopt;
    }
    decoded += static_cast<char>(byte);
    // Skips the two digits; the loop's own step passes the percent sign.
    at += 2;
  }
  return decoded;
}

}  // namespace

std::optional<std::string> disposition_filename(std::string_view value) {
  Cursor cursor(value);
  cursor.skip_blanks();
  if (!cursor.token()) return std::nullopt;  // the disposition type
  std::optional<std::string> plain;
  std::optional<std::string> extended;
  for (cursor.skip_blanks(); !cursor.at_end(); cursor.skip_blanks()) {
    if (!cursor.take(';')) return std::nullopt;
    cursor.skip_blanks();
    if (cursor.at_end()) break;  // a trailing ";", common enough to forgive
    const auto name = cursor.token();
    cursor.skip_blanks();
    if (!name || !cursor.take('=')) return std::nullopt;
    cursor.skip_blanks();
    const auto parameter = cursor.value();
    if (!parameter) return std::nullopt;
    // The first filename counts and later ones are ignored. For filename* it is the first that
    // decodes, so one in another charset does not block a later UTF-8 one.
    if (equal_ignoring_case(*name, "filename") && !plain) plain = parameter;
    if (equal_ignoring_case(*name, "filename*") && !extended) extended = decode_extended(*parameter);
  }
  return extended ? extended : plain;
}

}  // namespace parvela::http
