#include "listings/search/search_rows.h"

#include <algorithm>

#include "listings/tables/columns.h"
#include "listings/tables/units.h"
#include "table/arithmetic.h"
#include "table/casts.h"
#include "table/join.h"
#include "table/reshape.h"
#include "table/select.h"
#include "table/text_form.h"
#include "table/text_ops.h"

namespace parvela::listings {
namespace {

using table::ColumnName;
using table::Table;

// The listing columns the search rows keep, and any the estimates share
// with the listings, since the join matches on every shared name.
std::vector<ColumnName> carried_columns(const Table& data_base, const Table& estimates) {
  std::vector<ColumnName> names;
  for (const ColumnName& name : search_row_columns())
    if (data_base.has_column(name)) names.push_back(name);
  for (const table::NamedColumn& c : estimates.columns())
    if (data_base.has_column(c.name) && std::find(names.begin(), names.end(), c.name) == names.end())
      names.push_back(c.name);
  return names;
}

std::vector<size_t> positions_of(const table::Condition& condition) {
  std::vector<size_t> rows;
  for (size_t r = 0; r < condition.size(); ++r)
    if (condition[r]) rows.push_back(r);
  return rows;
}

Table columns_at(const Table& table, const std::vector<ColumnName>& names, const std::vector<size_t>& rows) {
  std::vector<table::NamedColumn> columns;
  for (const ColumnName& name : names) columns.push_back({name, table.column(name).take(rows)});
  std::vector<int64_t> labels(rows.begin(), rows.end());
  return Table(std::move(columns), std::move(labels));
}

// The kinds that come with the tables, or, for tables put together without
// them, those found here.
const std::vector<size_t>& kinds_of_listings(const ListingTables& tables, std::vector<size_t>& found_here) {
  if (tables.data_base_first_of_kind.size() == tables.data_base.row_count()) return tables.data_base_first_of_kind;
  found_here = table::first_of_kind(tables.data_base, duplicate_listing_key());
  return found_here;
}

// The positions of the listings that pass, the last of each set of
// duplicates among them.
std::vector<size_t> listings_to_show(const ListingTables& tables, const table::Condition& passing) {
  std::vector<size_t> found_here;
  const std::vector<size_t>& kind_of = kinds_of_listings(tables, found_here);
  const std::vector<size_t> rows = positions_of(passing);
  std::vector<size_t> last_of_kind(kind_of.size());
  for (size_t r : rows) last_of_kind[kind_of[r]] = r;
  std::vector<size_t> shown;
  for (size_t r : rows)
    if (last_of_kind[kind_of[r]] == r) shown.push_back(r);
  return shown;
}

void transform(Table& rows, std::string_view name, table::Column (*change)(const table::Column&)) {
  rows.set_column(ColumnName(name), change(rows.column(ColumnName(name))));
}

table::Column dong_of(const table::Column& location) { return table::word_at_single_spaces(location, 2); }

table::Column whole_pyeong(const table::Column& square_metres) {
  return table::to_integer(table::arithmetic(square_metres, table::Arithmetic::divide, kSquareMetresPerPyeong));
}

}  // namespace

const std::vector<ColumnName>& search_row_columns() {
  static const std::vector<ColumnName> names{
      col::location,           col::lot_number,     col::deposit,   col::rent,
      col::maintenance_fee,    col::exclusive_area, col::floor,     col::listing_link,
      col::approval_date,      col::latitude,       col::longitude, col::first_upload,
      col::estimated_contract, col::building_code};
  return names;
}

Table search_rows(const ListingTables& tables, const SearchRanges& ranges, const std::string& street_pattern,
                  const std::vector<std::string>& floor_types) {
  const Table& data_base = tables.data_base;
  const table::Condition passing = full_condition(data_base, ranges, street_pattern, floor_types);
  Table rows = columns_at(data_base, carried_columns(data_base, tables.CEL), listings_to_show(tables, passing));
  transform(rows, col::location, dong_of);
  transform(rows, col::exclusive_area, whole_pyeong);
  transform(rows, col::floor, table::to_integer);
  // The amounts are no join keys and a left join keeps the kinds of the
  // left columns, so they turn into text before the join multiplies rows.
  for (std::string_view amount : {col::deposit, col::rent, col::maintenance_fee, col::exclusive_area})
    transform(rows, amount, table::to_text);
  rows = table::left_join(rows, tables.CEL, tables.CEL_index);
  transform(rows, col::first_upload, table::parse_dates);
  transform(rows, col::floor, table::to_text);
  return table::select_columns(std::move(rows), search_row_columns());
}

}  // namespace parvela::listings
