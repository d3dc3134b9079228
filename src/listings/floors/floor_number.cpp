#include "listings/floors/floor_number.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "table/blanks.h"
#include "table/number_text.h"
#include "table/text_form.h"

namespace parvela::listings {
namespace {

constexpr std::string_view kBasement = "지하";

std::optional<int64_t> truncated(double v) {
  // 2^63 is the first double beyond int64_t; NaN and infinities fail too.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(std::abs(v) < kLimit)) return std::nullopt;
  return static_cast<int64_t>(v);
}

std::optional<int64_t> basement_floor(std::string_view text) {
  std::string rest;
  for (size_t at = 0;;) {
    const size_t next = text.find(kBasement, at);
    rest.append(text.substr(at, next - at));
    if (next == std::string_view::npos) break;
    at = next + kBasement.size();
  }
  const auto depth = table::read_whole_number(table::without_blanks(rest));
  if (!depth || *depth == std::numeric_limits<int64_t>::min()) return std::nullopt;
  return -*depth;
}

std::optional<int64_t> floor_of(const table::Cell& value) {
  switch (value.kind()) {
    case table::CellKind::integer: return value.integer();
    case table::CellKind::real: return truncated(value.real());
    case table::CellKind::text:
      if (value.text().find(kBasement) != std::string_view::npos) return basement_floor(value.text());
      return table::read_whole_number(table::without_blanks(value.text()));
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<int64_t> convert_floor_to_num(const table::Cell& floor_value, std::ostream& console) {
  if (floor_value.is_missing()) return std::nullopt;
  const auto floor = floor_of(floor_value);
  if (!floor) console << "경고: 층수 변환 실패 - " << table::cell_text(floor_value) << '\n';
  return floor;
}

}  // namespace parvela::listings
