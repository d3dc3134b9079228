// The floor-combination search done the plain way, step by step as it is
// described: every set of every size is formed and checked, and its totals
// are summed cell by cell. The reference the pruned search must agree with,
// row for row, in the tests and in the benchmarks.
#pragma once

#include <ostream>

#include "listings/floors/floor_search_parameters.h"
#include "table/table.h"

namespace parvela::listings::testing {

table::Table plain_floor_combinations(const table::Table& data_base, const FloorSearchParameters& parameters,
                                      std::ostream& console);

}  // namespace parvela::listings::testing
