/*
 * Writes two workbooks for a district from the finished market. The parking file copies what the
 * model holds and draws nothing, while the contract file draws addresses, dates and repeats from a
 * stream of its own. Both take their path from OutputFolder::file_for, which also records the key,
 * put the header in row 0, count data rows from 1 and close the sheet last.
 */
#include "register_files.h"

#include <array>
#include <chrono>
#include <string>

#include "date_text.h"
#include "listings/tables/columns.h"
#include "random_source.h"
#include "xlsx_sheet.h"

namespace parvela::sample_data {
namespace {

namespace col = listings::col;
using std::chrono::year_month_day;

constexpr std::chrono::sys_days kFirstUpload{std::chrono::year{2025} / 6 / 1};
constexpr int kUploadDays = 183;  // up to 2025-12-01

// Columns are numbered in the order of the names, so the fixed column numbers in the row writers
// must match that order.
void write_header(XlsxSheet& sheet, std::initializer_list<std::string_view> names) {
  uint16_t column = 0;
  for (std::string_view name : names) sheet.text(0, column++, name);
}

// The 주소 of a contract row: mostly dong and lot, sometimes with the
// building's name after them, now and then the dong alone.
std::string contract_address(const District& district, const Building& building, RandomSource& random) {
  const std::string dong(district.dong_of(building));
  const double u = random.real(0, 1);
  if (u < 0.02) return dong;
  // Cuts the last three bytes, one Hangul syllable in UTF-8, so 역삼동 with lot 123-4 gives "역삼동
  // 123-4 역삼빌딩".
  if (u < 0.10) return dong + " " + building.lot + " " + dong.substr(0, dong.size() - 3) + "빌딩";
  return dong + " " + building.lot;
}

void write_contract_row(XlsxSheet& sheet, uint32_t row, const District& district, const Building& building, int floor,
                        RandomSource& random) {
  sheet.text(row, 0, contract_address(district, building, random));
  sheet.number(row, 1, floor);
  const std::chrono::sys_days upload = kFirstUpload + std::chrono::days(random.between(0, kUploadDays));
  if (random.chance(0.08)) {
    // Some rows came in as text; the reader parses them.
    sheet.text(row, 2, date_text(year_month_day(upload), '-'));
  } else {
    sheet.date(row, 2, year_month_day(upload));
  }
  // About one row in five gets an estimated contract date, 14 to 90 days after its upload; in the
  // others the cell is not written.
  if (random.chance(0.2)) sheet.date(row, 3, year_month_day(upload + std::chrono::days(random.between(14, 90))));
}

}  // namespace

void write_parking_file(OutputFolder& out, const District& district) {
  XlsxSheet sheet(out.file_for(district.facts->parking_key));
  write_header(sheet, {col::location, col::lot_number, col::indoor_self_park, col::outdoor_self_park,
                       col::indoor_mechanical, col::outdoor_mechanical});
  uint32_t row = 1;
  for (const Building& building : district.buildings) {
    // Skipped buildings do not advance `row`, so the sheet has no gaps.
    if (!building.has_parking) continue;
    sheet.text(row, 0, district.location_of(building));
    sheet.text(row, 1, building.lot);
    for (uint16_t i = 0; i < building.parking.size(); ++i) {
      // A count of -1 is missing and leaves its cell unwritten, which keeps it apart from a real
      // 0.
      if (building.parking[i] >= 0) sheet.number(row, static_cast<uint16_t>(2 + i), building.parking[i]);
    }
    ++row;
  }
  sheet.close();
}

void write_contract_file(OutputFolder& out, const District& district, uint64_t seed) {
  // Streams 20 and up, clear of the market's stream 1 and the descriptions' 10 to 12.
  RandomSource random(seed, 20 + district.number);
  XlsxSheet sheet(out.file_for(district.facts->contracts_key));
  write_header(sheet, {col::contract_address, col::floor, col::first_upload, col::estimated_contract});
  // Most listings appear once or more; extra rows stand for listings gone
  // from the portal.
  static constexpr std::array<double, 4> copies{10, 55, 30, 5};
  uint32_t row = 1;
  for (const Listing& listing : district.listings) {
    // The drawn index is itself the number of rows, 0 to 3: on average 0.55 + 0.60 + 0.15 = 1.3
    // per listing, each with its own address form and dates.
    for (size_t n = random.weighted(copies); n > 0; --n) {
      write_contract_row(sheet, row++, district, district.building_of(listing), listing.floor, random);
    }
    if (random.chance(0.52)) {
      const Building& other = district.buildings[random.index(district.buildings.size())];
      // As in listing_floor, the range runs through 0, which is written as floor 1.
      const int floor = static_cast<int>(random.between(-other.basements, other.total_floors));
      write_contract_row(sheet, row++, district, other, floor == 0 ? 1 : floor, random);
    }
  }
  sheet.close();
}

}  // namespace parvela::sample_data
