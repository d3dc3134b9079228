// One row of the prepared main listing table (data_base) for the listing
// tests: every cell has a default, a listing on floor 3 of 역삼동 1-1 of
// 54 평 for 420 만원, and the test names only the cells it is about. A cell
// set to std::nullopt leaves its column out of the table; table::Value() is
// a missing cell. Column kinds follow the values, as in build_from_records.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/cell.h"
#include "table/table.h"

namespace parvela::listings::testing {

using OptionalCell = std::optional<table::Value>;

struct PreparedListing {
  table::Value link = "";
  std::string dong = "역삼동";  // of 강남구; empty: the 소재지 is the district alone
  table::Value lot = "1-1";
  table::Value floor = 3;
  table::Value area = 180.0;  // 전용면적, m²
  table::Value rent = 400;
  table::Value fee = 20.0;
  OptionalCell road = "테헤란로 1";
  OptionalCell floor_type = "단층";
  table::Value approval = "";
  table::Value deposit = 5000;
  OptionalCell footprint = 100.0;
  table::Value building_code = table::Value();
  OptionalCell contract_area = std::nullopt;
  OptionalCell station = std::nullopt;
  OptionalCell station_distance = std::nullopt;
  OptionalCell brokerage = std::nullopt;
  table::Value latitude = 37.5;
  table::Value longitude = 127.03;
};

// The 소재지 of a dong of 강남구: "서울특별시 강남구 역삼동".
std::string location_in_gangnam(std::string_view dong);

// The listings as data_base, one row each, the columns in the order of the
// listing files.
table::Table prepared_table(const std::vector<PreparedListing>& listings);

}  // namespace parvela::listings::testing
