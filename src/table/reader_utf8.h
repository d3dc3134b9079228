// UTF-8 validation of whole inputs before they are cut into cells: the same
// answer as platform::invalid_utf8_offset, fast on the valid files that make
// up nearly every load.
#pragma once

#include <cstddef>
#include <string_view>

namespace parvela::table {

// The offset where the first ill-formed UTF-8 sequence begins (overlong
// forms, surrogates and values past U+10FFFF are ill-formed), or text.size()
// when all of it is valid.
std::size_t invalid_utf8_offset(std::string_view text);

}  // namespace parvela::table
