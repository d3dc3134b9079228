// Small listing tables for the search tests: listings of one or a few
// buildings, their descriptions, one contract estimate and one parking row.
#pragma once

#include <string>
#include <vector>

#include "listings/search/listing_search.h"
#include "listings/tables/columns.h"
#include "listings/tables/listing_tables.h"
#include "table/building.h"
#include "table/csv_reader.h"
#include "table/table.h"
#include "table/text_form.h"

namespace parvela::listings::fixtures {

// A prepared row of data_base; by default 54 평 for 420 만원 (NOC 7.7) on
// floor 3 of 역삼동 1-1.
struct Listing {
  std::string link;
  std::string dong = "역삼동";
  std::string lot = "1-1";
  int64_t floor = 3;
  double area = 180.0;
  int64_t rent = 400;
  double fee = 20.0;
  std::string road = "테헤란로 1";
  table::Value floor_type = "단층";
  std::string approval = "";  // empty: the link, so that listings are no duplicates
};

// A row of detail_database; the floor and the rent as the files gave them.
struct Description {
  std::string text;
  std::string link;
  std::string dong = "역삼동";
  std::string lot = "1-1";
  table::Value floor = 3;
  table::Value rent = 400;
};

inline std::string location_of(const std::string& dong) { return "서울특별시 강남구 " + dong; }

inline table::Table data_base(const std::vector<Listing>& listings) {
  std::vector<table::Record> records;
  for (const Listing& l : listings) {
    records.push_back({{col::location, location_of(l.dong)},
                       {col::lot_number, l.lot},
                       {col::road_address, l.road},
                       {col::floor, l.floor},
                       {col::exclusive_area, l.area},
                       {col::footprint, 100.0},
                       {col::deposit, 5000},
                       {col::rent, l.rent},
                       {col::maintenance_fee, l.fee},
                       {col::listing_link, l.link},
                       {col::approval_date, l.approval.empty() ? l.link : l.approval},
                       {col::latitude, 37.5},
                       {col::longitude, 127.03},
                       {col::building_code, "B" + l.lot},
                       {col::floor_type, l.floor_type}});
  }
  return table::build_from_records(records);
}

// detail_database, its 상세데이터 held apart as the loader holds it.
inline table::TableWithPackedColumn detail_database(const std::vector<Description>& descriptions) {
  std::vector<table::Record> records;
  for (const Description& d : descriptions) {
    records.push_back({{col::description, d.text},
                       {col::location, location_of(d.dong)},
                       {col::lot_number, d.lot},
                       {col::floor, d.floor},
                       {col::rent, d.rent},
                       {col::listing_link, d.link}});
  }
  return table::pack_column(table::build_from_records(records), table::ColumnName(col::description));
}

inline void set_descriptions(ListingTables& tables, const std::vector<Description>& descriptions) {
  table::TableWithPackedColumn detail = detail_database(descriptions);
  tables.detail_database = std::move(detail.table);
  tables.detail_descriptions = std::move(detail.packed);
}

// Floor 3 of 역삼동 1-1 was first advertised on 2024-03-01; 3 indoor and 2
// outdoor self-park spaces there.
inline ListingTables tables_of(const std::vector<Listing>& listings,
                               const std::vector<Description>& descriptions = {}) {
  ListingTables tables;
  tables.data_base = data_base(listings);
  set_descriptions(tables, descriptions);
  tables.CEL = table::build_from_records({{{col::location, "역삼동"},
                                           {col::lot_number, "1-1"},
                                           {col::floor, 3},
                                           {col::first_upload, "2024-03-01"},
                                           {col::estimated_contract, "2024-06"}}});
  tables.park_database = table::build_from_records({{{col::location, "역삼동"},
                                                     {col::lot_number, "1-1"},
                                                     {col::indoor_self_park, 3},
                                                     {col::outdoor_self_park, 2},
                                                     {col::indoor_mechanical, 0},
                                                     {col::outdoor_mechanical, 0}}});
  return tables;
}

// Every cell of the column in its text form, "nan" for missing.
inline std::vector<std::string> column_texts(const table::Table& rows, std::string_view name) {
  std::vector<std::string> texts;
  const table::Column& column = rows.column(table::ColumnName(name));
  for (size_t r = 0; r < column.size(); ++r) texts.push_back(table::cell_text(column.cell(r)));
  return texts;
}

// 50 to 60 평 (161.7 to 201.3 m2), 100 to 1000 만원, every street and type.
inline SearchForm wide_form() {
  SearchForm form;
  form.ranges.m2_min = "50";
  form.ranges.fee_min = "100";
  form.ranges.fee_max = "1000";
  return form;
}

}  // namespace parvela::listings::fixtures
