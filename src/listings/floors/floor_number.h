// The floor number of a listing, from its 해당층 value: a basement text such
// as "지하2" gives -2, a number is truncated toward zero, any other text must
// spell a whole number. A value that cannot be read gives no number and the
// console line "경고: 층수 변환 실패 - {floor value}"; a missing value gives
// no number quietly.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "table/cell.h"

namespace parvela::listings {

std::optional<int64_t> convert_floor_to_num(const table::Cell& floor_value, std::ostream& console);

}  // namespace parvela::listings
