// The text forms of numbers that every written or shown table uses.
#pragma once

#include <cstdint>
#include <string>

namespace parvela::table {

// Decimal digits, a leading minus sign when negative.
std::string integer_text(int64_t v);

// The shortest decimal that reads back as the same double, always with a
// point and a digit after it ("5000.0"); exponent form at magnitudes of 1e16
// and above or below 1e-4 ("1e+16", "1.5e-07"); "nan", "inf", "-inf".
std::string real_text(double v);

}  // namespace parvela::table
