/*
 * Builds the bytes of a listing file in memory: a header line of column names, one comma-separated
 * line per listing, then gzip over the whole text. Header and values match by position only, so
 * both lists of fields must keep the same order and length.
 */
#include "listing_files.h"

#include <string_view>

#include "listings/tables/columns.h"
#include "support/reader_fixture.h"

namespace parvela::listings::testing {
namespace {

std::string csv_line(const std::vector<std::string_view>& fields) {
  std::string line;
  for (std::string_view f : fields) line += std::string(f) + ',';
  // Turns the trailing comma into the line end: "a" and "b" give "a,b," and then "a,b\n". This
  // needs at least one field.
  line.back() = '\n';
  return line;
}

}  // namespace

std::string main_file(const std::vector<Listing>& rows) {
  std::string csv = csv_line({col::location, col::lot_number, col::road_address, col::floor, col::total_floors,
                              col::exclusive_area, col::contract_area, col::footprint, col::deposit, col::rent,
                              col::maintenance_fee, col::listing_link, col::approval_date, col::latitude,
                              col::longitude, col::building_code, col::station, col::station_distance, col::brokerage});
  for (const Listing& l : rows)
    csv +=
        csv_line({l.location, l.lot, l.road, l.floor, l.total_floors, l.exclusive, l.contract, l.footprint, l.deposit,
                  l.rent, l.fee, l.link, "19990101", "37.5", "127.03", l.building_code, "역삼역", "300", l.brokerage});
  return table::testing::gzip(csv);
}

}  // namespace parvela::listings::testing
