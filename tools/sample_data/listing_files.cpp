/*
 * Turns the finished listings of a district into two CSV texts, builds each whole in memory,
 * compresses it and hands it to the output folder under the district's key. Both writers walk
 * district.listings in order and look up each listing's building for the columns that belong to
 * it. The main file draws nothing at random; the description file has a random stream of its own.
 */
#include "listing_files.h"

#include <string>

#include "csv_text.h"
#include "descriptions.h"
#include "gzip_member.h"
#include "listings/tables/columns.h"
#include "number_text.h"
#include "random_source.h"

namespace parvela::sample_data {
namespace {

namespace col = listings::col;

// For example, 230.0 gives 230㎡ and 66.1 gives 66.1㎡. The dash and the empty text hide a footprint
// that the model still holds.
std::string footprint_text(const Building& building) {
  switch (building.footprint_form) {
    case FootprintForm::area: return decimal_text(building.footprint, 1) + "㎡";
    case FootprintForm::dash: return "-";
    case FootprintForm::empty: break;
  }
  return "";
}

std::string total_floors_text(const Building& building) {
  return building.total_floors_known ? std::to_string(building.total_floors) : "정보없음";
}

// The fields must follow the order of the column names in write_listing_file, since only position
// ties a value to its header.
void write_listing_row(CsvText& csv, const District& district, const Listing& listing) {
  const Building& b = district.building_of(listing);
  csv.field(district.location_of(b)).field(b.lot).field(b.road_address).field(listing.floor);
  csv.field(total_floors_text(b)).field(decimal_text(listing.exclusive_area, 2));
  csv.field(decimal_text(listing.contract_area, 2)).field(footprint_text(b));
  // A missing fee is NaN, which decimal_text turns into an empty field.
  csv.field(listing.deposit).field(listing.rent).field(decimal_text(listing.fee, 1)).field(listing.link);
  csv.field(b.approval_date).field(decimal_text(b.latitude, 6)).field(decimal_text(b.longitude, 6));
  csv.field(b.code).field(district.facts->dongs[b.dong].stations[b.station]).field(b.station_distance);
  csv.field(brokerages()[listing.brokerage]);
  csv.end_line();
}

}  // namespace

void write_listing_file(OutputFolder& out, const District& district) {
  CsvText csv;
  for (std::string_view name :
       {col::location, col::lot_number, col::road_address, col::floor, col::total_floors, col::exclusive_area,
        col::contract_area, col::footprint, col::deposit, col::rent, col::maintenance_fee, col::listing_link,
        col::approval_date, col::latitude, col::longitude, col::building_code, col::station, col::station_distance,
        col::brokerage}) {
    csv.field(name);
  }
  csv.end_line();
  for (const Listing& listing : district.listings) write_listing_row(csv, district, listing);
  out.write(district.facts->listings_key, gzip(csv.text()));
}

void write_description_file(OutputFolder& out, const District& district, uint64_t seed) {
  // Streams 10 and up, one per district, so a change in the wording's draws leaves the market
  // itself as it was.
  RandomSource random(seed, 10 + district.number);
  CsvText csv;
  for (std::string_view name :
       {col::description, col::location, col::lot_number, col::floor, col::rent, col::listing_link}) {
    csv.field(name);
  }
  csv.end_line();
  for (const Listing& listing : district.listings) {
    const Building& b = district.building_of(listing);
    csv.field(listing_description(district, listing, random)).field(district.location_of(b)).field(b.lot);
    csv.field(listing.floor).field(listing.rent).field(listing.link);
    csv.end_line();
  }
  out.write(district.facts->descriptions_key, gzip(csv.text()));
}

}  // namespace parvela::sample_data
