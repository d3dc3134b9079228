// The result table of the floor-combination search as rows of the search
// map: totals under the listing column names, the dong alone in 소재지, the
// total area in 평 with one decimal, the floor list in 해당층, the link of
// the lowest floor, a first upload in 1900 and no estimated contract, texts
// where the map reads texts, and the parking counts; rows labelled 0..n-1.
// A missing building code becomes twelve zeros, as on the other maps. Fails
// (TableError) when a result column is absent.
#pragma once

#include "listings/tables/listing_tables.h"
#include "table/table.h"

namespace parvela::listings {

// The parking counts come from park_database of `tables`, through its index.
table::Table convert_result_to_map_format(const table::Table& result, const ListingTables& tables);

}  // namespace parvela::listings
