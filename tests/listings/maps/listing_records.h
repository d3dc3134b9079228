// Input rows of the map builders for tests: one listing as the callers hand
// it over (texts where the builders join texts), changed cell by cell.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "listings/tables/columns.h"
#include "table/building.h"
#include "table/date_time.h"

namespace parvela::listings::maps::testing {

using table::Record;
using table::Value;

inline table::DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return table::make_date_time({year, month, day, hour, minute, second, 0});
}

inline Record listing() {
  return {{col::location, "역삼동"},
          {col::lot_number, "123-4"},
          {col::floor, "3"},
          {col::deposit, "5000"},
          {col::rent, "300"},
          {col::maintenance_fee, "50.0"},
          {col::exclusive_area, "33.7"},
          {col::listing_link, "a2401234567"},
          {col::building_code, "11680-100012345"},
          {col::latitude, 37.5},
          {col::longitude, 127.04},
          {col::approval_date, "2010-05-01"},
          {col::first_upload, Value(at(2026, 11, 2, 9, 30))},
          {col::estimated_contract, Value()},
          {col::self_park_spaces, int64_t{4}},
          {col::mechanical_spaces, int64_t{12}},
          {col::brokerage, "(주)다른부동산"}};
}

// The listing with some cells replaced (a name it lacks is added).
inline Record with(Record record, const std::vector<std::pair<std::string_view, Value>>& changes) {
  for (const auto& [name, value] : changes) {
    bool found = false;
    for (auto& [column, cell] : record) {
      if (column == table::ColumnName(name)) {
        cell = value;
        found = true;
      }
    }
    if (!found) record.emplace_back(name, value);
  }
  return record;
}

inline table::Table rows(const std::vector<Record>& records) { return table::build_from_records(records); }

}  // namespace parvela::listings::maps::testing
