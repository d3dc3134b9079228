/*
 * Chains the steps of a listing search, handing the table of one step to the next. Both entry
 * points share the row filter and the parking counts; reading bounds from texts and asking for
 * description words belong to the form's search alone. The wrapper turns the two expected error
 * types into a console line, and other exceptions pass through it.
 */
#include "listings/search/listing_search.h"

#include "listings/search/description_narrowing.h"
#include "listings/search/detail_search.h"
#include "listings/search/search_rows.h"

namespace parvela::listings {

table::Table search_map_rows(const ListingTables& tables, const SearchForm& form, const DescriptionPrompt& ask_words,
                             std::ostream& console) {
  const SearchRanges ranges = search_ranges(form.ranges);
  table::Table rows = search_rows(tables, ranges, street_pattern(form.street), floor_type_set(form.floor_types));
  const std::optional<std::string> words = ask_words();
  // Runs without words too, because this call prints the notice; has_search_words then keeps the
  // table without columns away from the narrowing, and the rows stay as they were.
  const table::Table hits = detail_search(tables.detail_database, tables.detail_descriptions, words, console);
  if (has_search_words(words)) rows = narrow_by_description(rows, hits);
  return add_parking_counts(rows, tables);
}

std::optional<table::Table> rows_for_search_map(const ListingTables& tables, const SearchForm& form,
                                                const DescriptionPrompt& ask_words, std::ostream& console) {
  try {
    return search_map_rows(tables, form, ask_words, console);
  } catch (const SearchInputError& error) {
    console << error.what() << std::endl;
  } catch (const table::TableError& error) {
    console << error.what() << std::endl;
  }
  return std::nullopt;
}

table::Table rows_for_condition_search(const ListingTables& tables, const SearchRanges& ranges,
                                       const StreetSelection& street, const FloorTypeSelection& floor_types) {
  return add_parking_counts(search_rows(tables, ranges, street_pattern(street), floor_type_set(floor_types)), tables);
}

}  // namespace parvela::listings
