// Whether a text is well-formed UTF-8, and where it first is not: no stray
// continuation bytes, overlong forms, surrogates or code points past
// U+10FFFF. Checked byte by byte with no outside library; the table readers
// put a SIMD check of whole files in front and call this only to find where
// a fault sits.
#pragma once

#include <cstddef>
#include <string_view>

namespace parvela::platform {

// The offset where the first ill-formed sequence begins (a sequence cut off
// by the end of the text begins where its first byte is), or text.size()
// when all of it is well-formed.
std::size_t invalid_utf8_offset(std::string_view text);

bool is_valid_utf8(std::string_view text);

}  // namespace parvela::platform
