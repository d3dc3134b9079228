// UTF-8 helpers for text operations: code point boundaries and white space.
#pragma once

#include <cstddef>
#include <string_view>

namespace parvela::table {

// Well-formed UTF-8: no stray continuation bytes, overlong forms,
// surrogates or code points beyond U+10FFFF.
bool is_valid_utf8(std::string_view text);

// The byte length of the first `n` code points of `text` (all of it when
// shorter). A byte that does not start a code point counts as one.
size_t prefix_bytes(std::string_view text, size_t n);

// The byte length of the last code point of a non-empty text.
size_t last_code_point_bytes(std::string_view text);

// The byte length of the white-space code point at `at`, 0 when there is none
// there (ASCII and Unicode white space, the ideographic space included).
size_t white_space_at(std::string_view text, size_t at);

}  // namespace parvela::table
