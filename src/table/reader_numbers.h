// How texts are told to be numbers, by the readers and the casts alike: an
// optional sign, digits with an optional fraction, an optional exponent.
// Words such as "inf" or "NaN" and surrounding spaces make a text, not a
// number.
#pragma once

#include <cstdint>
#include <string_view>

namespace parvela::table {

enum class NumberForm : uint8_t { none, whole, real };

// `whole` only for a signed run of digits that fits 64 bits; longer runs are
// reals.
NumberForm number_form(std::string_view text);

// The value of a text of that form; beyond the range of doubles, an infinity
// or a zero of its sign.
int64_t whole_value(std::string_view text);
double real_value(std::string_view text);

}  // namespace parvela::table
