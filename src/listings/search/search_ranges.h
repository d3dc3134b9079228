// The search ranges of the search form, and the two listing filters built on
// them: the range predicate (area, rent plus fee, floor, NOC), which saved
// conditions apply as well, and the full predicate, which adds the street
// pattern and the floor-type set. Bounds are read from the entry texts; an
// entry that is not a whole decimal number is a SearchInputError.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/condition.h"
#include "table/table.h"
#include "ui/action_error.h"

namespace parvela::listings {

// What the broker typed cannot be searched for: a bound that is not a whole
// number, a description word that is not a pattern. The window line names
// the entry and the text.
class SearchInputError : public ActionError {
 public:
  using ActionError::ActionError;
};

// The texts of the eight range entries of the search form, as typed.
struct RangeEntries {
  std::string m2_min, m2_max, fee_min, fee_max, floor_min, floor_max, noc_min, noc_max;
};

// Area in 평, rent plus fee in 만원 a month, floors, NOC in 만원 per 평.
struct SearchRanges {
  double m2_min = 0, m2_max = 0, fee_min = 0, fee_max = 0;
  double floor_min = 0, floor_max = 0, noc_min = 0, noc_max = 0;
};

// The bounds as the window names them, in the order of RangeEntries.
namespace bound_name {
inline constexpr std::string_view m2_min = "필요면적 최솟값", m2_max = "필요면적 최댓값";
inline constexpr std::string_view fee_min = "임대료 최솟값", fee_max = "임대료 최댓값";
inline constexpr std::string_view floor_min = "층 최솟값", floor_max = "층 최댓값";
inline constexpr std::string_view noc_min = "NOC 최솟값", noc_max = "NOC 최댓값";
}  // namespace bound_name

// An entry read as a whole decimal number: an optional sign, white space
// around the digits ignored. Throws SearchInputError naming the text, and
// in the window the bound too (`name`, one of bound_name).
long long read_whole_bound(const std::string& entry, std::string_view name);

// The bounds with the search defaults for empty entries (the two maxima
// default to 1.2 times their minimum).
SearchRanges search_ranges(const RangeEntries& entries);

// Rows of `data_base` within the ranges, arithmetic in double precision.
table::Condition range_condition(const table::Table& data_base, const SearchRanges& ranges);

// The selections of the street-type list (이면, 대로변) and the floor-type
// list (단층, 연층, 통임대(0층)).
struct StreetSelection {
  bool back_street = false;
  bool main_road = false;
};
struct FloorTypeSelection {
  bool single = false;
  bool multi = false;
  bool whole_building = false;
};

std::string street_pattern(const StreetSelection& selection);
std::vector<std::string> floor_type_set(const FloorTypeSelection& selection);

// The range predicate, 도로명주소 matching the street pattern, and 연층여부
// one of the floor-type set.
table::Condition full_condition(const table::Table& data_base, const SearchRanges& ranges,
                                const std::string& street_pattern, const std::vector<std::string>& floor_types);

}  // namespace parvela::listings
