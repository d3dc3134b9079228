// The parameters of a floor-combination search, read from the entry texts of
// the 연층조합 tab: set sizes, the target area and its margin in m² (the form
// takes 평, at 3.3058 m² each), the budget, floor lists and the station. An
// entry that cannot be read raises FloorInputError with the text that the
// "입력 오류" box shows.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace parvela::listings {

class FloorInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The texts of the form's entries as typed; the initial contents by default.
struct FloorForm {
  std::string min_floors = "2", max_floors = "3", target = "100", margin = "10", price = "1500";
  std::string required, excluded, station;
  bool consecutive = false;
};

struct FloorSearchParameters {
  int64_t min_floors = 1, max_floors = 1;  // listings per set
  double target_total_area = 0;            // m²
  double area_margin = 0;                  // m²
  double max_total_price = 0;              // 만원 a month, rent plus fee
  std::optional<std::vector<int64_t>> required_floors, excluded_floors;
  std::optional<std::string> station_name;  // a pattern searched in 지하철역
  bool must_be_consecutive = false;
};

// The whole numbers of a comma-separated list ("1, 2,3"), blanks around each
// piece ignored; nothing for a blank text. Any other piece fails the list
// with "층수는 쉼표로 구분된 숫자여야 합니다.".
std::optional<std::vector<int64_t>> parse_floor_list(const std::string& text);

// Reads the entries in form order, so the first unreadable one names the
// error. Empty entries take their defaults: min floors 1, max floors the
// minimum, margin 4.5 % of the target in m² taken again as 평, price 99999;
// an empty target is an error. An entry of blanks only is not empty.
FloorSearchParameters read_floor_form(const FloorForm& form);

}  // namespace parvela::listings
