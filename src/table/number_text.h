// The text forms of numbers that every written or shown table uses, and the
// number texts that casts accept.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parvela::table {

// Decimal digits, a leading minus sign when negative.
std::string integer_text(int64_t v);

// The shortest decimal that reads back as the same double, always with a
// point and a digit after it ("5000.0"); exponent form at magnitudes of 1e16
// and above or below 1e-4 ("1e+16", "1.5e-07"); "nan", "inf", "-inf".
std::string real_text(double v);

// Room for the text of any number, so that many can be written without a
// string each.
using NumberBuffer = std::array<char, 40>;
// The same texts written into `buffer`; the view is of the buffer.
std::string_view integer_text(int64_t v, NumberBuffer& buffer);
std::string_view real_text(double v, NumberBuffer& buffer);

// An optionally signed whole number ("-3", "+12"); nothing else, no spaces.
// Empty when the text is not one or does not fit 64 bits.
std::optional<int64_t> read_whole_number(std::string_view text);

// An optionally signed decimal number with optional fraction and exponent
// ("85.5", "-.5", "1e3"); not "inf" or "nan", no spaces.
std::optional<double> read_decimal_number(std::string_view text);

}  // namespace parvela::table
