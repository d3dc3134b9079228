/*
 * Joins the numbers and selections of a search into one display line. The wording for the
 * selections follows the same case rules as the filter itself, so the line tells what was really
 * searched.
 */
#include "listings/search/search_bounds_text.h"

#include <charconv>
#include <vector>

namespace parvela::listings {
namespace {

// A bound as its shortest decimal: 60 for 60.0, 1.2 for 1.2.
std::string number(double value) {
  // The shortest form of a double takes at most 24 characters, so the buffer suffices and the
  // error code goes unread.
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

std::string range(const char* name, double from, double to, const char* unit) {
  return std::string(name) + " " + number(from) + "~" + number(to) + unit;
}

std::string street_text(const StreetSelection& street) {
  // Both or neither selected means no restriction, just as street_pattern gives ".*" for these two
  // cases.
  if (street.back_street == street.main_road) return "도로 전체";
  return street.back_street ? "이면" : "대로변";
}

std::string floor_type_text(const FloorTypeSelection& types) {
  const std::vector<std::string> set = floor_type_set(types);
  // floor_type_set returns one name or all three, so two ticked types also read as the whole set.
  return set.size() == 1 ? set.front() : "층 유형 전체";
}

}  // namespace

std::string search_bounds_text(const SearchRanges& ranges, const StreetSelection& street,
                               const FloorTypeSelection& floor_types) {
  return range("전용", ranges.m2_min, ranges.m2_max, "평") + " · " +
         range("월", ranges.fee_min, ranges.fee_max, "만원") + " · " +
         range("층", ranges.floor_min, ranges.floor_max, "") + " · " +
         range("NOC", ranges.noc_min, ranges.noc_max, "") + " · " + street_text(street) + " · " +
         floor_type_text(floor_types);
}

}  // namespace parvela::listings
