// The listing the floor-combination tests start from: floor 1 of 역삼동 100-1,
// 100 m² for 300 만원, with the station, distance and brokerage cells the
// search carries into its rows.
#pragma once

#include "listings/tables/columns.h"
#include "listings/tables/listing_tables.h"
#include "support/prepared_listing.h"
#include "table/building.h"

namespace parvela::listings::testing {

inline PreparedListing floor_listing() {
  return {.link = "https://listings.example/1",
          .lot = "100-1",
          .floor = 1,
          .area = 100.0,
          .rent = 300,
          .fee = 30.0,
          .floor_type = std::nullopt,
          .approval = "2001-05-01",
          .deposit = 3000,
          .footprint = std::nullopt,
          .building_code = "1168010100100010001",
          .contract_area = 150.0,
          .station = "역삼",
          .station_distance = 250,
          .brokerage = "한빛공인중개사"};
}

// Tables of the parking counts alone (of 역삼동 100-1), not indexed for
// searches.
inline ListingTables parking() {
  ListingTables tables;
  tables.park_database = table::build_from_records({{{table::ColumnName(col::location), "역삼동"},
                                                     {table::ColumnName(col::lot_number), "100-1"},
                                                     {table::ColumnName(col::indoor_self_park), 5},
                                                     {table::ColumnName(col::outdoor_self_park), 2},
                                                     {table::ColumnName(col::indoor_mechanical), 1},
                                                     {table::ColumnName(col::outdoor_mechanical), 0}}});
  return tables;
}

}  // namespace parvela::listings::testing
