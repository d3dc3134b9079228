// The search form as options of a subcommand: the eight range entries as
// texts (an absent option is an empty entry; a value the search cannot read
// as a bound is a usage error), the street list (--street) and the
// floor-type list (--floor-types).
#pragma once

#include <string>

#include "listings/search/search_ranges.h"

namespace CLI {
class App;
}

namespace parvela::cli {

void add_range_options(CLI::App& command, listings::RangeEntries& entries);

struct SelectionOptions {
  std::string street = "none";  // 이면, 대로변, both or none
  std::string floor_types;      // comma-separated: 단층, 연층, 통임대(0층)
};

void add_selection_options(CLI::App& command, SelectionOptions& options);

listings::StreetSelection street_selection(const SelectionOptions& options);
listings::FloorTypeSelection floor_type_selection(const SelectionOptions& options);

// The date of today as the main window writes it ("%m.%d").
std::string today_text();

}  // namespace parvela::cli
