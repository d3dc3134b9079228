// Each column gets the kind it has in a prepared table with rows, so that an
// empty table takes part in joins, text operations and comparisons the way a
// full one does: texts are mixed, counts and floors integers, measures reals.
#include <utility>
#include <vector>

#include "listings/tables/columns.h"
#include "listings/tables/preparation.h"

namespace parvela::listings {
namespace {

using table::Column;
using table::Table;

enum class Kind { text, integer, real, date_time };

// Gives a column of no rows whose kind alone matters. Text has no factory call of its own: its
// case leaves the switch and ends at the default-constructed column below, which is the mixed
// kind.
Column empty_column(Kind kind) {
  switch (kind) {
    case Kind::integer: return Column::integers({});
    case Kind::real: return Column::reals({});
    case Kind::date_time: return Column::date_times({});
    case Kind::text: break;
  }
  return Column();
}

// The order of the pairs becomes the column order of the table.
Table empty_table(const std::vector<std::pair<std::string_view, Kind>>& columns) {
  std::vector<table::NamedColumn> named;
  for (const auto& [name, kind] : columns) named.push_back({table::ColumnName(name), empty_column(kind)});
  return Table(std::move(named));
}

}  // namespace

// The description texts have no column here because combined_descriptions returns this table with
// an empty PackedTexts beside it.
Table empty_descriptions() {
  return empty_table({{col::location, Kind::text},
                      {col::lot_number, Kind::text},
                      {col::floor, Kind::integer},
                      {col::rent, Kind::real},
                      {col::listing_link, Kind::text}});
}

// Without a lot number, index_on keys park_index on the location alone. A left join then finds no
// counts for a listing, and add_parking_counts shows 0 for both totals.
Table empty_parking() {
  return empty_table({{col::location, Kind::text},
                      {col::indoor_self_park, Kind::integer},
                      {col::outdoor_self_park, Kind::integer},
                      {col::indoor_mechanical, Kind::integer},
                      {col::outdoor_mechanical, Kind::integer}});
}

// The same five columns, in the same order, as prepare_contracts selects, so all three keys of
// CEL_index are present.
Table empty_contracts() {
  return empty_table({{col::location, Kind::text},
                      {col::lot_number, Kind::text},
                      {col::floor, Kind::integer},
                      {col::first_upload, Kind::date_time},
                      {col::estimated_contract, Kind::text}});
}

// prepared_table returns this instead of calling prepare_main_table, so the columns that
// preparation adds (exclusive ratio, floor-span index, floor type) must be listed here too. Total
// floors and footprint are reals because the preparation turns their texts into numbers. A column
// added there needs its entry here.
Table empty_main_table() {
  return empty_table(
      {{col::location, Kind::text},      {col::lot_number, Kind::text},      {col::road_address, Kind::text},
       {col::floor, Kind::integer},      {col::total_floors, Kind::real},    {col::exclusive_area, Kind::real},
       {col::contract_area, Kind::real}, {col::footprint, Kind::real},       {col::deposit, Kind::real},
       {col::rent, Kind::real},          {col::maintenance_fee, Kind::real}, {col::listing_link, Kind::text},
       {col::approval_date, Kind::text}, {col::latitude, Kind::real},        {col::longitude, Kind::real},
       {col::building_code, Kind::text}, {col::station, Kind::text},         {col::station_distance, Kind::real},
       {col::brokerage, Kind::text},     {col::exclusive_ratio, Kind::real}, {col::floor_span_index, Kind::real},
       {col::floor_type, Kind::text}});
}

}  // namespace parvela::listings
