// The listing the floor-combination tests start from: floor 1 of 역삼동 100-1,
// 100 m² for 300 만원, with the station, distance and brokerage cells the
// search carries into its rows.
#pragma once

#include "support/prepared_listing.h"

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

}  // namespace parvela::listings::testing
