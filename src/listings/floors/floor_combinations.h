// The floor-combination search over the main listing table: within each
// building (소재지 and 지번, in ascending order) the accepted floor sets of
// every size from the minimum to the maximum, one result row per set, the
// first of the sets on the same floors of a building kept. Never changes
// `data_base`. Fails with FloorInputError on a negative set size, and with
// other errors on an invalid station pattern, a listing column that is
// absent or (for the summed columns) not numeric, and an accepted empty set,
// which has no first listing to describe it.
#pragma once

#include <ostream>

#include "listings/floors/floor_search_parameters.h"
#include "table/table.h"

namespace parvela::listings {

// The result table (an empty table without columns when nothing is
// accepted); floor conversion warnings go to `console`.
table::Table find_floor_combinations(const table::Table& data_base, const FloorSearchParameters& parameters,
                                     std::ostream& console);

}  // namespace parvela::listings
