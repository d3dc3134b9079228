/*
 * Left-joins listing rows with the parking table, then adds indoor and outdoor counts into one
 * total for self-parking and one for mechanical parking. Both overloads end in the same summing
 * step and differ only in whether the join is handed a ready index.
 */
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
  // Missing values are filled after adding, so 3 indoor spaces beside a missing outdoor count give
  // 0, not 3.
  const table::Column sum =
      table::arithmetic(joined.column(ColumnName(indoor)), table::Arithmetic::plus, joined.column(ColumnName(outdoor)));
  return table::fill_missing(sum, table::Value(0));
}

Table with_spaces(Table joined) {
  joined.set_column(ColumnName(col::self_park_spaces), spaces(joined, col::indoor_self_park, col::outdoor_self_park));
  joined.set_column(ColumnName(col::mechanical_spaces),
                    spaces(joined, col::indoor_mechanical, col::outdoor_mechanical));
  return joined;
}

}  // namespace

Table add_parking_counts(const Table& rows, const Table& park_database) {
  return with_spaces(table::left_join(rows, park_database));
}

// park_index must have been built from this same park_database, as index_for_searches does.
Table add_parking_counts(const Table& rows, const ListingTables& tables) {
  return with_spaces(table::left_join(rows, tables.park_database, tables.park_index));
}

}  // namespace parvela::listings
