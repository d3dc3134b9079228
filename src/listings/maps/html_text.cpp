#include "listings/maps/html_text.h"

#include <algorithm>

#include <nlohmann/json.hpp>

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

std::string percent_encode(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

std::string script_json(const nlohmann::json& data) {
  const std::string json = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const std::string_view text = json;
  std::string out;
  out.reserve(json.size() + json.size() / 8);
  // Plain runs go in whole; only the bytes that may start an escape are looked at.
  const auto may_escape = [](char c) { return c == '<' || c == '>' || c == '&' || c == '\xE2'; };
  for (auto at = text.begin(); at != text.end();) {
    const auto special = std::find_if(at, text.end(), may_escape);
    out.append(at, special);
    if (special == text.end()) break;
    const std::string_view rest(special, text.end());
    size_t taken = 1;
    if (rest[0] == '<') {
      out += "\\u003c";
    } else if (rest[0] == '>') {
      out += "\\u003e";
    } else if (rest[0] == '&') {
      out += "\\u0026";
    } else if (rest.starts_with("\xE2\x80\xA8")) {
      out += "\\u2028";
      taken = 3;
    } else if (rest.starts_with("\xE2\x80\xA9")) {
      out += "\\u2029";
      taken = 3;
    } else {
      out += rest[0];
    }
    at = special + static_cast<std::ptrdiff_t>(taken);
  }
  return out;
}

}  // namespace parvela::listings::maps
