/*
 * Turns listings into records of column and value pairs, from which build_from_records makes the
 * table. Each row starts from the defaults of PreparedListing, and the optional cells decide which
 * columns it names.
 */
#include "prepared_listing.h"

#include "listings/tables/columns.h"
#include "table/building.h"

namespace parvela::listings::testing {

std::string location_in_gangnam(std::string_view dong) {
  std::string location = "서울특별시 강남구";
  // An empty dong adds no trailing space: the result is "서울특별시 강남구".
  if (!dong.empty()) location += " " + std::string(dong);
  return location;
}

table::Table prepared_table(const std::vector<PreparedListing>& listings) {
  std::vector<table::Record> records;
  for (const PreparedListing& l : listings) {
    table::Record& record = records.emplace_back();
    const auto cell = [&record](std::string_view column, const OptionalCell& value) {
      // Only std::nullopt is skipped. A table::Value() still makes a set optional, so its column
      // is named with a missing value; the members that are plain values are therefore in every
      // record.
      if (value) record.push_back({table::ColumnName(column), *value});
    };
    cell(col::location, location_in_gangnam(l.dong));
    cell(col::lot_number, l.lot);
    cell(col::road_address, l.road);
    cell(col::floor, l.floor);
    cell(col::exclusive_area, l.area);
    cell(col::contract_area, l.contract_area);
    cell(col::footprint, l.footprint);
    cell(col::deposit, l.deposit);
    cell(col::rent, l.rent);
    cell(col::maintenance_fee, l.fee);
    cell(col::listing_link, l.link);
    cell(col::approval_date, l.approval);
    cell(col::latitude, l.latitude);
    cell(col::longitude, l.longitude);
    cell(col::building_code, l.building_code);
    cell(col::station, l.station);
    cell(col::station_distance, l.station_distance);
    cell(col::brokerage, l.brokerage);
    cell(col::floor_type, l.floor_type);
  }
  return table::build_from_records(records);
}

}  // namespace parvela::listings::testing
