// Lowercase hexadecimal text of bytes, the form stored password hashes use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parvela::devserver {

std::string to_hex(std::string_view bytes);

// The bytes, or nothing when the text is not an even run of hex digits.
std::optional<std::string> from_hex(std::string_view hex);

}  // namespace parvela::devserver
