// Percent-encoding of the parts of an address (RFC 3986): every byte but the
// unreserved characters A-Z a-z 0-9 - . _ ~ is written %XX with upper-case
// hex, so that a text stays one query value, one path segment or, with its
// slashes kept, one path.
#pragma once

#include <string>
#include <string_view>

namespace parvela::http {

enum class Slashes { encoded, kept };

std::string percent_encode(std::string_view text, Slashes slashes = Slashes::encoded);

}  // namespace parvela::http
