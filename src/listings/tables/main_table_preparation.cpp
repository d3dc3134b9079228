// The main table as the search reads it: plausible exclusive areas, the
// footprint in m², and the floor types of the search's thresholds.
#include "listings/tables/columns.h"
#include "listings/tables/floor_types.h"
#include "listings/tables/preparation.h"
#include "table/arithmetic.h"
#include "table/assignment.h"
#include "table/casts.h"
#include "table/regex.h"
#include "table/text_ops.h"

namespace parvela::listings {
namespace {

using table::Arithmetic;
using table::ColumnName;
using table::Comparison;
using table::Table;
using table::Value;

const table::Column& column(const Table& t, std::string_view name) { return t.column(ColumnName(name)); }

// An exclusive area of more than 95 % of the contract area is not taken as
// given: 80 % of the contract area stands in for it.
void mend_exclusive_area(Table& t) {
  const table::Column share =
      table::arithmetic(column(t, col::exclusive_area), Arithmetic::divide, column(t, col::contract_area));
  const table::Column ratio = table::arithmetic(share, Arithmetic::times, Value(100));
  t.set_column(ColumnName(col::exclusive_ratio), ratio);
  table::set_where(t, ColumnName(col::exclusive_area), table::compare(ratio, Comparison::greater, Value(95)),
                   table::arithmetic(column(t, col::contract_area), Arithmetic::times, Value(0.8)));
}

// "85.5㎡" reads as 85.5; a missing footprint, "-" and any text with a hyphen
// stand for 9999 m², which keeps the index of such a listing small.
void read_footprint(Table& t) {
  const ColumnName footprint(col::footprint);
  t.set_column(footprint, table::fill_missing(t.column(footprint), Value("-")));
  table::set_where(t, footprint, table::contains(t.column(footprint), "-"), Value("9999㎡"));
  t.set_column(footprint, table::to_real(table::drop_last_character(t.column(footprint))));
}

}  // namespace

Table prepare_main_table(Table listings) {
  mend_exclusive_area(listings);
  read_footprint(listings);
  classify_floor_types(listings, kMainTableThresholds);
  const ColumnName road(col::road_address);
  listings.set_column(road, table::fill_missing(listings.column(road), Value(road::no_address)));
  return listings;
}

}  // namespace parvela::listings
