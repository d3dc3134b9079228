// The search rows: the listings of `data_base` that pass the full predicate,
// one of each set of equal rent, floor, approval date and footprint (the
// last), prepared for the map: the dong as 소재지, the area in whole 평,
// whole floors, the contract estimates joined on, amounts as texts. Raises
// table::TableError when a step fails (an invalid street pattern, a first
// upload date that does not parse).
#pragma once

#include <string>
#include <vector>

#include "listings/search/search_ranges.h"
#include "listings/tables/listing_tables.h"
#include "table/table.h"

namespace parvela::listings {

// The 14 columns of the search rows, in their order.
const std::vector<table::ColumnName>& search_row_columns();

table::Table search_rows(const ListingTables& tables, const SearchRanges& ranges, const std::string& street_pattern,
                         const std::vector<std::string>& floor_types);

}  // namespace parvela::listings
