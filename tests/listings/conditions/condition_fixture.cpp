#include "condition_fixture.h"

#include <algorithm>

#include "listings/tables/columns.h"
#include "platform/platform.h"
#include "support/test_files.h"
#include "table/building.h"

namespace parvela::listings::testing {

namespace fs = std::filesystem;
using table::ColumnName;
using table::Value;

Listing at(const std::string& dong, std::string lot, double floor, double rent) {
  Listing l;
  l.location = dong.empty() ? "서울특별시 강남구" : "서울특별시 강남구 " + dong;
  l.lot = std::move(lot);
  l.floor = floor;
  l.rent = rent;
  return l;
}

table::Table data_base(const std::vector<Listing>& listings) {
  std::vector<table::Record> records;
  for (const Listing& l : listings) {
    Value building_code;
    if (l.building_code) building_code = Value(*l.building_code);
    records.push_back({{ColumnName(col::location), Value(l.location)},
                       {ColumnName(col::lot_number), Value(l.lot)},
                       {ColumnName(col::floor), Value(l.floor)},
                       {ColumnName(col::exclusive_area), Value(l.area)},
                       {ColumnName(col::footprint), Value(l.footprint)},
                       {ColumnName(col::deposit), Value(l.deposit)},
                       {ColumnName(col::rent), Value(l.rent)},
                       {ColumnName(col::maintenance_fee), Value(l.fee)},
                       {ColumnName(col::approval_date), Value(l.approval)},
                       {ColumnName(col::building_code), building_code},
                       {ColumnName(col::listing_link), Value(l.link)},
                       {ColumnName(col::latitude), Value(l.latitude)},
                       {ColumnName(col::longitude), Value(l.longitude)}});
  }
  return table::build_from_records(records);
}

std::string lines(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + kLineEnd;
  return text;
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(platform::path_utf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

ConditionTest::ConditionTest() {
  folders.home_folder = home;
  folders.update_folder = home / "update";
  folders.company = "회사A";
  fs::create_directories(folders.update_folder);
}

}  // namespace parvela::listings::testing
