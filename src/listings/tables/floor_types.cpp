/*
 * Divides exclusive area by footprint and labels each row in place through four rules that write
 * to one column, so a later match overwrites an earlier one. The first three weigh the index
 * against the floor thresholds; the last weighs it against the building's total floors.
 */
#include "listings/tables/floor_types.h"

#include "listings/tables/columns.h"
#include "table/arithmetic.h"
#include "table/assignment.h"
#include "table/casts.h"

namespace parvela::listings {

using table::Arithmetic;
using table::ColumnName;
using table::Comparison;
using table::Value;

void classify_floor_types(table::Table& t, const FloorTypeThresholds& thresholds) {
  const auto column = [&t](std::string_view name) -> const table::Column& { return t.column(ColumnName(name)); };
  const table::Column index =
      table::arithmetic(column(col::exclusive_area), Arithmetic::divide, column(col::footprint));
  t.set_column(ColumnName(col::floor_span_index), index);
  // Floor 0 meets neither condition: with an index under both floor thresholds, only the
  // whole-building rule can label it.
  const table::Condition above_ground = table::compare(column(col::floor), Comparison::greater_equal, Value(1));
  const table::Condition basement = table::compare(column(col::floor), Comparison::less, Value(0));
  const ColumnName type(col::floor_type);
  table::set_where(t, type, table::compare(index, Comparison::less, Value(thresholds.single_floor)) && above_ground,
                   Value(floor_class::single));
  table::set_where(t, type, table::compare(index, Comparison::greater_equal, Value(thresholds.single_floor)),
                   Value(floor_class::multi));
  // Must follow the multi rule, which ignores the floor: with 1.3 and 1.5, a basement of index 1.4
  // is first multi, then single here.
  table::set_where(t, type, table::compare(index, Comparison::less, Value(thresholds.basement)) && basement,
                   Value(floor_class::single));

  t.set_column(ColumnName(col::total_floors), table::to_number(column(col::total_floors)));
  // With 0.5, an index of 1.6 reaches 2.1: the whole of a two-floor building, not of a three-floor
  // one.
  const table::Column reach = table::arithmetic(index, Arithmetic::plus, Value(thresholds.whole_building));
  table::set_where(t, type, table::compare(reach, Comparison::greater_equal, column(col::total_floors)),
                   Value(floor_class::whole_building));
}

}  // namespace parvela::listings
