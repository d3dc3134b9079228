#include "listings/search/search_rows.h"

#include "listings/tables/columns.h"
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

constexpr double kSquareMetresPerPyeong = 3.3;

// Listings that differ only in their address still count as one: the
// duplicates the portal shows for one space advertised in several buildings.
const std::vector<ColumnName>& duplicate_key() {
  static const std::vector<ColumnName> key{col::rent, col::floor, col::approval_date, col::footprint};
  return key;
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
      col::location,  col::lot_number,    col::deposit,  col::rent,      col::maintenance_fee,
      col::exclusive_area, col::floor,    col::listing_link, col::approval_date, col::latitude,
      col::longitude, col::first_upload,  col::estimated_contract, col::building_code};
  return names;
}

Table search_rows(const ListingTables& tables, const SearchRanges& ranges, const std::string& street_pattern,
                  const std::vector<std::string>& floor_types) {
  const Table& data_base = tables.data_base;
  Table rows = table::filter(data_base, full_condition(data_base, ranges, street_pattern, floor_types));
  rows = table::drop_duplicates(rows, duplicate_key(), table::Keep::last);
  transform(rows, col::location, dong_of);
  transform(rows, col::exclusive_area, whole_pyeong);
  transform(rows, col::floor, table::to_integer);
  rows = table::left_join(rows, tables.CEL);
  transform(rows, col::first_upload, table::parse_dates);
  rows = table::select_columns(rows, search_row_columns());
  for (std::string_view amount : {col::deposit, col::rent, col::maintenance_fee, col::exclusive_area, col::floor})
    transform(rows, amount, table::to_text);
  return rows;
}

}  // namespace parvela::listings
