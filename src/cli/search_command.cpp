// parvela-cli search: the listing search of the search tab without windows;
// --words is what is typed into the description dialog.
#include <iostream>
#include <optional>

#include <CLI/CLI.hpp>

#include "cli/command_line.h"
#include "cli/console_ui.h"
#include "cli/data_source.h"
#include "cli/form_options.h"
#include "cli/map_output.h"
#include "cli/table_output.h"
#include "listings/search/listing_search.h"

namespace parvela::cli {
namespace {

struct SearchOptions {
  DataSourceOptions source;
  listings::RangeEntries ranges;
  SelectionOptions selections;
  // Optional, because absent words mean a cancelled dialog, while --words "" is a dialog confirmed
  // with no text.
  std::optional<std::string> words;
  PageFileOptions files;
};

int run_search(const SearchOptions& options) {
  const DataSource source = open_data_source(options.source);
  const listings::ListingTables tables = source.load_tables(std::cerr);
  const listings::SearchForm form{options.ranges, street_selection(options.selections),
                                  floor_type_selection(options.selections)};
  // The lambda stands where the dialog would be and hands over the words at the moment the search
  // asks for them.
  const std::optional<table::Table> rows = listings::rows_for_search_map(
      tables, form, [&options] { return options.words; }, std::cerr);
  // No table means a failure with status 1, which stays 1 even when a file was left unread, since
  // only 0 is turned into 3.
  if (!rows) return kExitFailure;
  print_rows(*rows);
  PageFiles files(options.files);
  ConsoleUi ui;
  // Without --html or --xlsx no page is built at all.
  if (files.wanted()) map_pages(ui, files).make_map(*rows);
  return kExitWhole;
}

}  // namespace

void add_search_command(CLI::App& program, const ActionSlot& run) {
  // Shared with the callback, because the parse fills these options and the action reads them
  // after this function has returned.
  auto options = std::make_shared<SearchOptions>();
  CLI::App* search = program.add_subcommand("search", "the listing search; prints the rows handed to the map");
  add_data_source_options(*search, options->source);
  add_range_options(*search, options->ranges);
  add_selection_options(*search, options->selections);
  search->add_option("--words", options->words, "the text typed into the description dialog (absent: cancelled)")
      ->option_text("\"W1 W2\"");
  search->add_option("--html", options->files.html_file, "also write the search map page")->option_text("FILE");
  add_workbook_option(*search, options->files, "the printed rows");
  search->callback([options, run] { run([options] { return run_search(*options); }); });
}

}  // namespace parvela::cli
