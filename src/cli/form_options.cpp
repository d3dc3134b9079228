/*
 * Checks the search form's options while CLI11 parses them, and later turns the selection texts
 * into the flags the search takes. Range entries stay texts and are only tried against the bound
 * reader. The street and floor-type words are held to fixed lists at parse time, so the two
 * conversion functions compare by equality and need no error path.
 */
#include "cli/form_options.h"

#include <CLI/CLI.hpp>

#include "listings/conditions/condition_name.h"
#include "listings/search/search_ranges.h"
#include "platform/platform.h"

namespace parvela::cli {
namespace {

// A bound is taken when the search and the saved conditions can read it, by
// the very reader they use: a value that passes here never fails the run.
CLI::Validator range_entry(std::string_view bound) {
  // CLI11 takes an empty string from a validator as acceptance and any other text as the error.
  // The lambda keeps only a view of the bound's name, so the name must outlive the parse.
  return CLI::Validator(
      [bound](std::string& text) {
        if (text.empty()) return std::string();  // an empty entry: the default bound
        try {
          listings::read_whole_bound(text, bound);
          return std::string();
        } catch (const listings::SearchInputError& error) {
          return std::string(error.what());
        }
      },
      "N");
}

void add_entry(CLI::App& command, const char* name, std::string_view bound, std::string& entry) {
  command.add_option(name, entry)->option_text("N")->check(range_entry(bound));
}

}  // namespace

void add_range_options(CLI::App& command, listings::RangeEntries& entries) {
  namespace bound = listings::bound_name;
  add_entry(command, "--m2-min", bound::m2_min, entries.m2_min);
  add_entry(command, "--m2-max", bound::m2_max, entries.m2_max);
  add_entry(command, "--fee-min", bound::fee_min, entries.fee_min);
  add_entry(command, "--fee-max", bound::fee_max, entries.fee_max);
  add_entry(command, "--floor-min", bound::floor_min, entries.floor_min);
  add_entry(command, "--floor-max", bound::floor_max, entries.floor_max);
  add_entry(command, "--noc-min", bound::noc_min, entries.noc_min);
  add_entry(command, "--noc-max", bound::noc_max, entries.noc_max);
}

void add_selection_options(CLI::App& command, SelectionOptions& options) {
  command.add_option("--street", options.street, "street list selection")
      ->check(CLI::IsMember({"이면", "대로변", "both", "none"}))
      ->option_text("이면|대로변|both|none");
  command
      .add_option("--floor-types", options.floor_types, "selected floor types, comma-separated: 단층,연층,통임대(0층)")
      ->option_text("LIST")
      ->check(CLI::Validator(
          [](std::string& list) {
            // Items are compared exactly, with no trimming: "단층, 연층" is refused for the blank
            // before its second item, and "단층,,연층" for its empty one.
            for (const std::string& item : CLI::detail::split(list, ',')) {
              if (item != "단층" && item != "연층" && item != "통임대(0층)") return "unknown floor type '" + item + "'";
            }
            return std::string();
          },
          "LIST"));
}

listings::StreetSelection street_selection(const SelectionOptions& options) {
  const bool both = options.street == "both";
  // The first flag is 이면, the second 대로변: "both" gives {true, true}, "이면" {true, false} and "none"
  // {false, false}.
  return {both || options.street == "이면", both || options.street == "대로변"};
}

listings::FloorTypeSelection floor_type_selection(const SelectionOptions& options) {
  listings::FloorTypeSelection selection;
  if (options.floor_types.empty()) return selection;
  for (const std::string& item : CLI::detail::split(options.floor_types, ',')) {
    // Each flag is or-ed with its earlier value, so a later item never clears one already set and
    // a repeated item changes nothing.
    selection.single = selection.single || item == "단층";
    selection.multi = selection.multi || item == "연층";
    selection.whole_building = selection.whole_building || item == "통임대(0층)";
  }
  return selection;
}

std::string today_text() { return platform::local_time_text(listings::kTodayFormat); }

}  // namespace parvela::cli
