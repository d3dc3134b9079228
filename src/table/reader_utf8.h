// UTF-8 validation of whole inputs before they are cut into cells.
#pragma once

#include <cstddef>
#include <string_view>

namespace parvela::table {

// The offset of the first byte that does not belong to a well-formed UTF-8
// sequence (overlong forms, surrogates and values past U+10FFFF included),
// or text.size() when all of it is valid.
std::size_t invalid_utf8_offset(std::string_view text);

}  // namespace parvela::table
