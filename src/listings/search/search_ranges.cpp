/*
 * Turns the form's texts and selections into numbers, a regular expression and a list of type
 * names, then tests listing rows against them. Reading comes first and raises on the first bad
 * entry; the filters take finished values and apply no defaults. full_condition builds on
 * range_condition, so both use the same arithmetic.
 */
#include "listings/search/search_ranges.h"

#include <cmath>

#include "listings/tables/columns.h"
#include "listings/tables/units.h"
#include "table/blanks.h"
#include "table/number_text.h"
#include "table/number_view.h"
#include "table/regex.h"

namespace parvela::listings {
namespace {

using table::Condition;
using table::NumberView;
using table::Table;

// The default stands in for an entry with no characters at all; one holding blanks goes on to be
// read as a number.
double bound_or(const std::string& entry, std::string_view name, double default_value) {
  return entry.empty() ? default_value : static_cast<double>(read_whole_bound(entry, name));
}

// Digits with an optional sign: a whole number, if one too large for 64 bits.
bool whole_number_form(std::string_view text) {
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

NumberView numbers_of(const Table& data_base, std::string_view name) {
  return NumberView(data_base.column(table::ColumnName(name)));
}

}  // namespace

long long read_whole_bound(const std::string& entry, std::string_view name) {
  const std::string_view text = table::without_blanks(entry);
  if (auto value = table::read_whole_number(text)) return *value;
  // Picks the reason once reading has failed: "1.5" or a lone "-" is no whole number, while a text
  // of the right form can have failed only by its size, and its sign tells in which direction.
  const char* why = !whole_number_form(text) ? "정수가 아닙니다"
                    : text.starts_with('-')  ? "너무 작습니다"
                                             : "너무 큽니다";
  throw SearchInputError("invalid literal for a whole number: '" + entry + "'",
                         std::string(name) + ": " + why + " (\"" + entry + "\")");
}

SearchRanges search_ranges(const RangeEntries& entries) {
  SearchRanges ranges;
  ranges.m2_min = bound_or(entries.m2_min, bound_name::m2_min, 1);
  // Needs m2_min to be set already: a minimum of 20 gives 24, and two empty entries give 1 to 1.2.
  // The fee pair below depends on its order in the same way.
  ranges.m2_max = bound_or(entries.m2_max, bound_name::m2_max, ranges.m2_min * 1.2);
  ranges.fee_min = bound_or(entries.fee_min, bound_name::fee_min, 1);
  ranges.fee_max = bound_or(entries.fee_max, bound_name::fee_max, ranges.fee_min * 1.2);
  ranges.floor_min = bound_or(entries.floor_min, bound_name::floor_min, -99);
  ranges.floor_max = bound_or(entries.floor_max, bound_name::floor_max, 99);
  ranges.noc_min = bound_or(entries.noc_min, bound_name::noc_min, 3);
  ranges.noc_max = bound_or(entries.noc_max, bound_name::noc_max, 200);
  return ranges;
}

Condition range_condition(const Table& data_base, const SearchRanges& ranges) {
  // Files that gave no rows leave columns of no particular kind behind.
  if (data_base.row_count() == 0) return Condition();
  const NumberView rent = numbers_of(data_base, col::rent);
  const NumberView fee = numbers_of(data_base, col::maintenance_fee);
  const NumberView area = numbers_of(data_base, col::exclusive_area);
  const NumberView floor = numbers_of(data_base, col::floor);
  // The area range is widened by one 평 at each end before it is converted to the unit of the
  // column, so 20 to 24 takes listings from 19 to 25 평.
  const double area_min = (ranges.m2_min - 1) * kSquareMetresPerPyeong;
  const double area_max = (ranges.m2_max + 1) * kSquareMetresPerPyeong;
  // Missing cells read as NaN, so every comparison with them is false; an
  // area of 0 makes the NOC infinite or NaN, which never lies in range.
  return Condition::where(data_base.row_count(), [&](size_t r) {
    const double monthly = rent[r] + fee[r];
    // Monthly cost per 평 of exclusive area: rent plus fee of 200 on 40 평 gives 5.
    const double noc = monthly / (area[r] / kSquareMetresPerPyeong);
    return monthly >= ranges.fee_min && monthly <= ranges.fee_max && area[r] >= area_min && area[r] <= area_max &&
           floor[r] >= ranges.floor_min && floor[r] <= ranges.floor_max && noc >= ranges.noc_min &&
           noc <= ranges.noc_max;
  });
}

std::string street_pattern(const StreetSelection& selection) {
  if (selection.back_street && !selection.main_road) return std::string(road::back_street);
  // Takes every address except the two exact marker texts. The "$" inside the lookahead lets a
  // longer address that merely begins with a marker pass, and without "^" a search could start at
  // the second character and slip past the exclusion.
  if (selection.main_road && !selection.back_street)
    return "^(?!" + std::string(road::back_street) + "$|" + std::string(road::no_address) + "$).*";
  return ".*";
}

std::vector<std::string> floor_type_set(const FloorTypeSelection& selection) {
  // The flags add up as 0 or 1. None, two or three selected all fall through to the full set, so
  // only a single choice narrows the search.
  const int selected = selection.single + selection.multi + selection.whole_building;
  if (selected == 1) {
    if (selection.single) return {std::string(floor_class::single)};
    if (selection.multi) return {std::string(floor_class::multi)};
    return {std::string(floor_class::whole_building)};
  }
  return {std::string(floor_class::single), std::string(floor_class::multi), std::string(floor_class::whole_building)};
}

Condition full_condition(const Table& data_base, const SearchRanges& ranges, const std::string& street_pattern,
                         const std::vector<std::string>& floor_types) {
  const Condition in_ranges = range_condition(data_base, ranges);
  // Leaves before the pattern is compiled and before the address and floor-type columns are looked
  // up, which a table without rows may not have in usable form.
  if (data_base.row_count() == 0) return in_ranges;
  const table::Regex street(street_pattern);
  // The return line joins only the street and floor-type results, so the ranges reach the final
  // condition solely through the in_ranges argument here.
  const Condition on_street =
      table::contains(data_base.column(table::ColumnName(col::road_address)), street, in_ranges);
  const std::vector<table::Value> types(floor_types.begin(), floor_types.end());
  return on_street && table::is_one_of(data_base.column(table::ColumnName(col::floor_type)), types);
}

}  // namespace parvela::listings
