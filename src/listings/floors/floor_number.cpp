/*
 * Reads a floor value according to the kind of its cell, and warns on the console only when a
 * value is present but unreadable.
 */
#include "listings/floors/floor_number.h"

#include <cmath>

#include "listings/tables/basement_floor.h"
#include "table/blanks.h"
#include "table/number_text.h"
#include "table/text_form.h"

namespace parvela::listings {
namespace {

std::optional<int64_t> truncated(double v) {
  // 2^63 is the first double beyond int64_t; NaN and infinities fail too.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(std::abs(v) < kLimit)) return std::nullopt;
  // The cast drops the fraction: 3.7 gives 3 and -1.5 gives -1.
  return static_cast<int64_t>(v);
}

std::optional<int64_t> floor_of(const table::Cell& value) {
  switch (value.kind()) {
    case table::CellKind::integer: return value.integer();
    case table::CellKind::real: return truncated(value.real());
    case table::CellKind::text:
      if (const auto basement = basement_floor(value.text())) return basement;
      return table::read_whole_number(table::without_blanks(value.text()));
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<int64_t> convert_floor_to_num(const table::Cell& floor_value, std::ostream& console) {
  // Leaving here for missing values means that an empty result below can only be an unreadable
  // value, which earns the warning.
  if (floor_value.is_missing()) return std::nullopt;
  const auto floor = floor_of(floor_value);
  if (!floor) console << "경고: 층수 변환 실패 - " << table::cell_text(floor_value) << '\n';
  return floor;
}

}  // namespace parvela::listings
