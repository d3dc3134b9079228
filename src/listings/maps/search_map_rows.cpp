#include "listings/maps/search_map_rows.h"

#include <cmath>
#include <optional>

#include "listings/maps/listing_row.h"
#include "listings/tables/columns.h"
#include "listings/tables/units.h"
#include "table/assignment.h"
#include "table/grouping.h"
#include "table/text_ops.h"

namespace parvela::listings::maps {
namespace {

using table::ColumnName;

void fill(table::Table& rows, std::string_view name, const table::Value& value) {
  rows.set_column(ColumnName(name), table::fill_missing(rows.column(ColumnName(name)), value));
}

// The rows of each address after its first; those are the ones that move.
std::vector<size_t> later_rows_at_one_address(const table::Table& rows) {
  const table::Column address =
      table::join_texts({&rows.column(ColumnName(col::location)), &rows.column(ColumnName(col::lot_number))}, " ");
  const std::vector<table::Group> groups =
      table::group_by(table::Table({{ColumnName("address"), address}}), {ColumnName("address")});
  std::vector<size_t> later;
  for (const table::Group& group : groups) later.insert(later.end(), group.rows.begin() + 1, group.rows.end());
  return later;
}

// One uniform draw per moved cell; a missing position stays missing. A cell
// that holds no position stays as it is, for its row's marker to fail on.
void spread(table::Table& rows, std::string_view name, const std::vector<size_t>& moved, std::mt19937_64& random) {
  const table::Column& column = rows.column(ColumnName(name));
  std::vector<std::optional<double>> degrees(column.size());
  for (size_t r = 0; r < column.size(); ++r) degrees[r] = number_of(column.cell(r));
  std::uniform_real_distribution<double> shift(-position_spread, position_spread);
  for (size_t r : moved) {
    const double drawn = shift(random);
    if (degrees[r]) *degrees[r] += drawn;
  }
  table::ColumnBuilder spread(column.size());
  for (size_t r = 0; r < column.size(); ++r) {
    if (degrees[r]) {
      spread.append_real(*degrees[r]);
    } else {
      spread.append(column.cell(r));
    }
  }
  rows.set_column(ColumnName(name), std::move(spread).finish());
}

}  // namespace

std::mt19937_64& process_random() {
  static std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

void prepare_search_rows(table::Table& rows, table::DateTime now, std::mt19937_64& random) {
  // A search without results may come as a table without columns.
  if (rows.row_count() == 0) return;
  fill(rows, col::first_upload, now);
  fill(rows, col::building_code, kNoBuildingCode);
  rows.set_column(ColumnName(col::approval_date),
                  table::replace_value(rows.column(ColumnName(col::approval_date)), "-", "로딩실패"));
  const std::vector<size_t> moved = later_rows_at_one_address(rows);
  spread(rows, col::latitude, moved, random);
  spread(rows, col::longitude, moved, random);
}

}  // namespace parvela::listings::maps
