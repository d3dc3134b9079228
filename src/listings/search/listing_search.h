// The listing search of the search tab, as the window and the command line
// run it: the form's ranges and selections, the listing rows, the
// description step through a prompt, and the parking counts; the result is
// the table the search map is drawn from (rows labelled 0..n-1). The tables
// are only read.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "listings/search/search_ranges.h"
#include "listings/tables/listing_tables.h"
#include "table/table.h"

namespace parvela::listings {

// What the search tab holds when 검색 is pressed.
struct SearchForm {
  RangeEntries ranges;
  StreetSelection street;
  FloorTypeSelection floor_types;
};

// The description dialog: the text typed, or nothing when it was cancelled.
using DescriptionPrompt = std::function<std::optional<std::string>()>;

// Raises SearchInputError when a bound is not a whole number (the prompt is
// never asked) or a description word is not a valid pattern or runs past
// the match limits, and table::TableError when another step fails.
table::Table search_map_rows(const ListingTables& tables, const SearchForm& form, const DescriptionPrompt& ask_words,
                             std::ostream& console);

// The same, printing the error and giving nothing where that raises.
std::optional<table::Table> rows_for_search_map(const ListingTables& tables, const SearchForm& form,
                                                const DescriptionPrompt& ask_words, std::ostream& console);

// The same search for given ranges without the description step, as a saved
// condition re-runs it. Raises table::TableError when a step fails.
table::Table rows_for_condition_search(const ListingTables& tables, const SearchRanges& ranges,
                                       const StreetSelection& street, const FloorTypeSelection& floor_types);

}  // namespace parvela::listings
