#include "day_files.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>

#include "date_text.h"
#include "random_source.h"
#include "xlsx_sheet.h"

namespace parvela::sample_data {
namespace {

constexpr std::chrono::sys_days kFirstDay{std::chrono::year{2025} / 11 / 8};
constexpr int kDays = 24;
constexpr int kOnlyGangbukDay = 22;     // 2025.11.30
constexpr int kWithoutGangbukDay = 12;  // 2025.11.20
constexpr size_t kGangbuk = 1;
constexpr std::array<double, 3> kPerDayAtScaleOne{280, 60, 130};

bool has_file(int day, size_t district) {
  if (day == kOnlyGangbukDay) return district == kGangbuk;
  if (day == kWithoutGangbukDay) return district != kGangbuk;
  return true;
}

// Whether the day files name this listing's floor 전: the new-listing view
// takes a building as whole when its 연층지수 + 1 reaches 총층, and looks such
// listings up at floor 0, so only "전" finds them.
bool listed_as_whole(const Building& building, const Listing& listing) {
  return building.total_floors_known &&
         prepared_exclusive_area(listing) / prepared_footprint(building) + 1 >= building.total_floors;
}

std::string listing_text(const District& district, const Listing& listing) {
  const Building& building = district.building_of(listing);
  const std::string floor = listed_as_whole(building, listing) ? "전" : std::to_string(listing.floor);
  return district.location_of(building) + " " + building.lot + " " + floor;
}

// A listing the main table does not hold: lot numbers above 999 are never drawn.
std::string unknown_listing_text(const District& district, RandomSource& random) {
  // One draw per statement: the order of operands within an expression is
  // not fixed, and the bytes must not depend on the compiler.
  const int64_t main_number = random.between(1000, 1999);
  const int64_t sub_number = random.between(1, 9);
  const int64_t floor = random.between(1, 5);
  return district.location_of(district.buildings[0]) + " " + std::to_string(main_number) + "-" +
         std::to_string(sub_number) + " " + std::to_string(floor);
}

void write_day_file(OutputFolder& out, const District& district, const std::string& key, size_t rows,
                    RandomSource& random) {
  XlsxSheet sheet(out.file_for(key));
  sheet.number(0, 0, 0);  // the listing column is named by the number 0
  for (uint32_t row = 1; row <= rows; ++row) {
    if (random.chance(0.05)) {
      sheet.text(row, 0, unknown_listing_text(district, random));
      continue;
    }
    const Listing& listing = district.listings[random.index(district.listings.size())];
    sheet.text(row, 0, listing_text(district, listing));
  }
  sheet.close();
}

}  // namespace

void write_day_files(OutputFolder& out, const std::vector<District>& market, double scale, uint64_t seed) {
  RandomSource random(seed, 30);
  for (int day = 0; day < kDays; ++day) {
    for (const District& district : market) {
      if (!has_file(day, district.number)) continue;
      const size_t rows =
          std::max<size_t>(2, static_cast<size_t>(std::llround(kPerDayAtScaleOne[district.number] * scale)));
      const std::chrono::year_month_day date(kFirstDay + std::chrono::days(day));
      const std::string key = "new/(" + std::string(district.facts->day_tag) + ")new" + date_text(date, '.') + ".xlsx";
      write_day_file(out, district, key, rows, random);
    }
  }
}

}  // namespace parvela::sample_data
