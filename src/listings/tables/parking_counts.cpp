#include "listings/tables/columns.h"
#include "listings/tables/listing_tables.h"
#include "table/arithmetic.h"
#include "table/assignment.h"
#include "table/join.h"

namespace parvela::listings {
namespace {

using table::ColumnName;
using table::Table;

// The sum of two count columns; a sum with a missing addend is missing and
// then shows as 0.
table::Column spaces(const Table& joined, std::string_view indoor, std::string_view outdoor) {
  const table::Column sum = table::arithmetic(joined.column(ColumnName(indoor)), table::Arithmetic::plus,
                                              joined.column(ColumnName(outdoor)));
  return table::fill_missing(sum, table::Value(0));
}

}  // namespace

Table add_parking_counts(const Table& rows, const Table& park_database) {
  Table joined = table::left_join(rows, park_database);
  joined.set_column(ColumnName(col::self_park_spaces), spaces(joined, col::indoor_self_park, col::outdoor_self_park));
  joined.set_column(ColumnName(col::mechanical_spaces),
                    spaces(joined, col::indoor_mechanical, col::outdoor_mechanical));
  return joined;
}

}  // namespace parvela::listings
