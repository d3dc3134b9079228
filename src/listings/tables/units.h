// The units of the listing data: areas are square metres in the data and 평
// for the user, money is 만원; a building without a register code is linked
// with twelve zeros.
#pragma once

#include <string_view>

namespace parvela::listings {

// Searches, saved conditions and every map convert with 3.3 m² per 평.
inline constexpr double kSquareMetresPerPyeong = 3.3;
// The floor-combination form takes its areas at 3.3058 m² per 평.
inline constexpr double kFloorFormSquareMetresPerPyeong = 3.3058;

inline constexpr std::string_view kNoBuildingCode = "000000000000";

}  // namespace parvela::listings
