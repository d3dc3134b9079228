// Numbers as the data files write them: whole numbers in digits, areas and
// fees with the fraction they were drawn with and no trailing zeros.
#pragma once

#include <string>

namespace parvela::sample_data {

// `value` rounded to `decimals` places, trailing zeros (and a bare point)
// dropped: 66.10 gives 66.1, 12.0 gives 12. NaN gives the empty text.
std::string decimal_text(double value, int decimals);

}  // namespace parvela::sample_data
