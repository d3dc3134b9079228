/*
 * Turns the search result into map rows by working on a renamed copy, column by column, so the
 * result table itself stays unchanged. The order of steps matters: the per-floor columns feed the
 * floor list before they are dropped, and numeric work comes before the conversion to text.
 */
#include "listings/floors/floor_map_rows.h"

#include "listings/floors/floor_slots.h"
#include "listings/tables/columns.h"
#include "listings/tables/units.h"
#include "table/arithmetic.h"
#include "table/assignment.h"
#include "table/casts.h"
#include "table/reshape.h"
#include "table/text_form.h"
#include "table/text_ops.h"

namespace parvela::listings {
namespace {

using table::Column;
using table::ColumnName;
using table::Table;

// The slots are looked up once for the whole table; each row then gets one text combined from
// them.
Column floor_lists(const Table& rows) {
  const FloorSlots slots = floor_number_slots(rows);
  table::ColumnBuilder floors(rows.row_count());
  for (size_t row = 0; row < rows.row_count(); ++row) floors.append_text(combine_floors(slots, row));
  return std::move(floors).finish();
}

std::vector<ColumnName> slot_columns(const Table& rows) {
  std::vector<ColumnName> names;
  for (const table::NamedColumn& c : rows.columns())
    if (c.name.is_text() && c.name.text().starts_with("층_")) names.push_back(c.name);
  return names;
}

// The result under the names of the map rows, in one copy.
Table renamed_for_map(const Table& result) {
  const std::pair<std::string, std::string> renamed[] = {
      {std::string(col::total_deposit), std::string(col::deposit)},
      {std::string(col::total_rent), std::string(col::rent)},
      {std::string(col::total_maintenance_fee), std::string(col::maintenance_fee)},
      {std::string(col::total_exclusive_area), std::string(col::exclusive_area)},
      {slot_name(1, col::listing_link), std::string(col::listing_link)},
  };
  // Only names in this copy change. The lookups below go to the untouched `result`, so an earlier
  // renaming cannot hide a later source name.
  std::vector<table::NamedColumn> columns = result.columns();
  for (const auto& [from, to] : renamed) {
    result.column(ColumnName(from));  // fails when absent, as a renaming does
    for (table::NamedColumn& c : columns)
      if (c.name == ColumnName(from)) c.name = ColumnName(to);
  }
  // The labels are carried over, so a map row keeps the label of its result row.
  return Table(std::move(columns), std::vector<int64_t>(result.labels().begin(), result.labels().end()));
}

void convert(Table& rows, std::string_view name, Column (*cast)(const Column&)) {
  rows.set_column(ColumnName(name), cast(rows.column(ColumnName(name))));
}

}  // namespace

Table convert_result_to_map_format(const Table& result, const ListingTables& tables) {
  Table rows = renamed_for_map(result);
  const ColumnName location(col::location), area(col::exclusive_area), code(col::building_code);
  rows.set_column(location, table::word_at_white_space(rows.column(location), 2));
  // Rounded while the column is still numeric; the first conversion loop below turns it into text.
  rows.set_column(area, table::round_one_decimal(
                            table::arithmetic(rows.column(area), table::Arithmetic::divide, kSquareMetresPerPyeong)));
  // Has to run before the 층_ columns are dropped, since the list is built from the floor slots of
  // `rows`.
  rows.set_column(ColumnName(col::floor), floor_lists(rows));
  const table::DateTime long_ago = table::make_date_time({.year = 1900, .month = 1, .day = 1});
  rows.set_column(ColumnName(col::first_upload), Column::date_times(std::vector(rows.row_count(), long_ago)));
  rows.set_column(ColumnName(col::estimated_contract), Column::all_missing(rows.row_count()));
  // The link of slot 1 already bears its new name here, and the conversion below still needs it.
  rows = table::drop_columns(rows, slot_columns(rows));
  rows.set_column(code, table::fill_missing(rows.column(code), table::Value(kNoBuildingCode)));
  for (std::string_view name : {col::deposit, col::rent, col::maintenance_fee, col::exclusive_area, col::floor,
                                col::listing_link, col::approval_date, col::building_code})
    convert(rows, name, table::to_text);
  rows = add_parking_counts(rows, tables);
  // Runs after the parking step, whose returned table replaces `rows`, so the two parking columns
  // are converted in their final form.
  for (std::string_view name : {col::latitude, col::longitude, col::self_park_spaces, col::mechanical_spaces})
    convert(rows, name, table::to_real);
  return rows;
}

}  // namespace parvela::listings
