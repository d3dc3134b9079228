// Small listing tables for the search tests: listings of one or a few
// buildings, their descriptions, one contract estimate and one parking row.
#pragma once

#include <string>
#include <vector>

#include "listings/search/listing_search.h"
#include "listings/tables/columns.h"
#include "listings/tables/listing_tables.h"
#include "support/prepared_listing.h"
#include "table/building.h"
#include "table/csv_reader.h"
#include "table/table.h"

namespace parvela::listings::fixtures {

// A row of detail_database; the floor and the rent as the files gave them.
struct Description {
  std::string text;
  std::string link;
  std::string dong = "역삼동";
  std::string lot = "1-1";
  table::Value floor = 3;
  table::Value rent = 400;
};

// data_base of the listings; an approval left empty is the listing's link, so
// that listings are no duplicates, and the building code follows the lot.
inline table::Table data_base(std::vector<testing::PreparedListing> listings) {
  for (testing::PreparedListing& l : listings) {
    if (l.approval == table::Value("")) l.approval = l.link;
    l.building_code = "B" + l.lot.text();
  }
  return testing::prepared_table(listings);
}

// detail_database, its 상세데이터 held apart as the loader holds it.
inline table::TableWithPackedColumn detail_database(const std::vector<Description>& descriptions) {
  std::vector<table::Record> records;
  for (const Description& d : descriptions) {
    records.push_back({{col::description, d.text},
                       {col::location, testing::location_in_gangnam(d.dong)},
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
inline ListingTables tables_of(const std::vector<testing::PreparedListing>& listings,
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

// 50 to 60 평 (161.7 to 201.3 m2), 100 to 1000 만원, every street and type.
inline SearchForm wide_form() {
  SearchForm form;
  form.ranges.m2_min = "50";
  form.ranges.fee_min = "100";
  form.ranges.fee_max = "1000";
  return form;
}

}  // namespace parvela::listings::fixtures
