// A basement floor written as a text: "지하2" is floor -2, the whole number
// left once every "지하" is taken out, negated. The main listing files and
// the floor-combination search read 해당층 texts so.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace parvela::listings {

// None when the text holds no "지하", or what is left is no whole number.
std::optional<int64_t> basement_floor(std::string_view text);

}  // namespace parvela::listings
