/*
 * Turns the typed texts into search parameters, stopping at the first entry that cannot be read by
 * throwing the text for the error box. Areas are converted from 평 to m² here, so the search works
 * in one unit. The small readers strip blanks themselves, while the test for an empty entry looks
 * at the raw text.
 */
#include "listings/floors/floor_search_parameters.h"

#include <string_view>

#include "listings/tables/units.h"
#include "table/blanks.h"
#include "table/number_text.h"

namespace parvela::listings {
namespace {

constexpr std::string_view kFloorListError = "층수는 쉼표로 구분된 숫자여야 합니다.";

// The box names the entry by its label and quotes what was typed.
FloorInputError not_read(std::string_view label, const char* why, const std::string& entry) {
  return FloorInputError(std::string(label) + ": " + why + " (\"" + entry + "\")");
}

int64_t whole_number(const std::string& entry, std::string_view label) {
  if (auto value = table::read_whole_number(table::without_blanks(entry))) return *value;
  throw not_read(label, "정수가 아닙니다", entry);
}

double decimal_number(const std::string& entry, std::string_view label) {
  if (auto value = table::read_decimal_number(table::without_blanks(entry))) return *value;
  throw not_read(label, "숫자가 아닙니다", entry);
}

std::optional<std::string> station_of(const std::string& entry) {
  std::string_view station = table::without_blanks(entry);
  // One ending is removed, so "강남역" becomes "강남"; an entry of "역" alone leaves nothing and sets no
  // station.
  if (station.ends_with("역")) station.remove_suffix(std::string_view("역").size());
  if (station.empty()) return std::nullopt;
  return std::string(station);
}

}  // namespace

std::optional<std::vector<int64_t>> parse_floor_list(const std::string& text) {
  // No list is distinct from a list: a returned vector holds at least one floor.
  if (table::without_blanks(text).empty()) return std::nullopt;
  std::vector<int64_t> floors;
  std::string_view rest = text;
  for (;;) {
    const size_t comma = rest.find(',');
    // Without a further comma `comma` is npos, and substr then takes the whole rest as the last
    // piece.
    const auto floor = table::read_whole_number(table::without_blanks(rest.substr(0, comma)));
    if (!floor) throw FloorInputError(std::string(kFloorListError));
    floors.push_back(*floor);
    // Must come before the prefix is removed: npos + 1 wraps to 0, so the last piece would be read
    // again without end.
    if (comma == std::string_view::npos) return floors;
    rest.remove_prefix(comma + 1);
  }
}

FloorSearchParameters read_floor_form(const FloorForm& form) {
  FloorSearchParameters p;
  p.min_floors = form.min_floors.empty() ? 1 : whole_number(form.min_floors, "최소 층수");
  // Relies on the minimum having been read just above: a minimum of 2 with no maximum searches
  // sets of exactly 2.
  p.max_floors = form.max_floors.empty() ? p.min_floors : whole_number(form.max_floors, "최대 층수");
  if (form.target.empty()) throw FloorInputError("목표 면적을 입력하세요.");
  // A target of 100 평 becomes 330.58 m².
  p.target_total_area = decimal_number(form.target, "목표 면적(평)") * kFloorFormSquareMetresPerPyeong;
  // The default margin takes 4.5 % of the target, already in m², as 평 once
  // more; the factor is applied twice on purpose (about 49.2 m² for 100 평).
  p.area_margin = form.margin.empty() ? (p.target_total_area * 0.045) * kFloorFormSquareMetresPerPyeong
                                      : decimal_number(form.margin, "면적 오차(평)") * kFloorFormSquareMetresPerPyeong;
  p.max_total_price = form.price.empty() ? 99999 : decimal_number(form.price, "최대 임대료");
  p.required_floors = parse_floor_list(form.required);
  p.excluded_floors = parse_floor_list(form.excluded);
  p.station_name = station_of(form.station);
  p.must_be_consecutive = form.consecutive;
  return p;
}

}  // namespace parvela::listings
