// Small main listing tables for the floor-combination tests: one record per
// listing with every column the search reads, kinds following the values
// (an integer column turns real with one real or missing value).
#pragma once

#include <string>
#include <vector>

#include "listings/tables/columns.h"
#include "listings/tables/listing_tables.h"
#include "table/building.h"
#include "table/text_form.h"

namespace parvela::listings::testing {

struct Listing {
  table::Value location = "서울특별시 강남구 역삼동";
  table::Value lot = "100-1";
  table::Value floor = 1;
  table::Value area = 100.0;  // m²
  table::Value rent = 300;
  table::Value fee = 30.0;
  table::Value deposit = 3000;
  table::Value link = "https://listings.example/1";
  table::Value station = "역삼";
  table::Value building_code = "1168010100100010001";
};

inline table::Table listing_table(const std::vector<Listing>& listings) {
  using table::ColumnName;
  std::vector<table::Record> records;
  for (const Listing& l : listings)
    records.push_back({{ColumnName(col::location), l.location},
                       {ColumnName(col::lot_number), l.lot},
                       {ColumnName(col::road_address), "테헤란로 1"},
                       {ColumnName(col::floor), l.floor},
                       {ColumnName(col::exclusive_area), l.area},
                       {ColumnName(col::contract_area), 150.0},
                       {ColumnName(col::deposit), l.deposit},
                       {ColumnName(col::rent), l.rent},
                       {ColumnName(col::maintenance_fee), l.fee},
                       {ColumnName(col::listing_link), l.link},
                       {ColumnName(col::approval_date), "2001-05-01"},
                       {ColumnName(col::latitude), 37.5},
                       {ColumnName(col::longitude), 127.03},
                       {ColumnName(col::building_code), l.building_code},
                       {ColumnName(col::station), l.station},
                       {ColumnName(col::station_distance), 250},
                       {ColumnName(col::brokerage), "한빛공인중개사"}});
  return table::build_from_records(records);
}

// Every cell of a column in its text form ("nan" for missing).
inline std::vector<std::string> texts_of(const table::Table& t, std::string_view name) {
  const table::Column& c = t.column(table::ColumnName(name));
  std::vector<std::string> out;
  for (size_t r = 0; r < c.size(); ++r) out.push_back(table::cell_text(c.cell(r)));
  return out;
}

// Tables of the parking counts alone (one building, 역삼동 100-1), not
// indexed for searches.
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
