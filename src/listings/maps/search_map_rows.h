// The preparation of the search map's rows before the first marker: missing
// upload dates become `now`, missing building codes twelve zeros, an approval
// date of "-" "로딩실패", and listings at one address (소재지 and 지번) are
// spread a little so that their markers do not hide each other. Fails
// (MapError, TableError) on a column that cannot be prepared.
#pragma once

#include <random>

#include "table/date_time.h"
#include "table/table.h"

namespace parvela::listings::maps {

// The largest move of a spread marker, in degrees of latitude and of longitude.
inline constexpr double position_spread = 0.00005;

// The process's one pseudo-random generator, seeded once from the system.
std::mt19937_64& process_random();

void prepare_search_rows(table::Table& rows, table::DateTime now, std::mt19937_64& random);

}  // namespace parvela::listings::maps
