// parvela-cli days, daily and combos: the 신규매물 and 연층조합 tabs without
// windows.
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/command_line.h"
#include "cli/console_ui.h"
#include "cli/data_source.h"
#include "cli/map_output.h"
#include "cli/table_output.h"
#include "listings/daily/daily_rows.h"
#include "listings/daily/day_list.h"
#include "listings/floors/floor_search.h"

namespace parvela::cli {
namespace {

// Serves both days and daily: days registers only the source options, so entry and files stay
// empty in its run and run_days reads neither.
struct DailyOptions {
  DataSourceOptions source;
  std::string entry;
  PageFileOptions files;
};

int run_days(const DailyOptions& options) {
  const DataSource source = open_data_source(options.source);
  // The entries come from the key names under the folder alone. No data file is read, so this
  // command has nothing to note as unread.
  for (const std::string& entry : listings::day_list_entries(source.store->list_keys(listings::kNewListingsFolder))) {
    std::cout << entry << '\n';
  }
  return kExitWhole;
}

int run_daily(const DailyOptions& options) {
  const DataSource source = open_data_source(options.source);
  const listings::ListingTables tables = source.load_tables(std::cerr);
  // The day's own file is read through source.reader(), so if it cannot be read the run ends with
  // 3 in place of 0, just as for the listing tables.
  const std::optional<table::Table> rows =
      listings::daily_rows(options.entry, source.reader(), tables.data_base, std::cerr);
  // No rows still counts as a whole run here, while run_search ends with a failure in that case.
  if (!rows) return kExitWhole;
  // Printing comes before the page and workbook, so the rows are already out if writing a file
  // throws.
  print_rows(*rows);
  PageFiles files(options.files);
  ConsoleUi ui;
  // daily has no --html option, so only --xlsx makes wanted() true; the page is built all the
  // same, because publish takes the workbook's rows from it.
  if (files.wanted()) map_pages(ui, files).make_new_listings_map(*rows);
  return kExitWhole;
}

struct CombosOptions {
  DataSourceOptions source;
  listings::FloorForm form;
  std::string map_rows_file;
  PageFileOptions files;
};

int run_combos(const CombosOptions& options) {
  const DataSource source = open_data_source(options.source);
  const listings::ListingTables tables = source.load_tables(std::cerr);
  ConsoleUi ui;
  PageFiles files(options.files);
  // The callback holds ui, files and options by reference, so they are declared ahead of the
  // search. It gets two tables: the result goes to standard output, the map rows only to the files
  // asked for.
  const listings::FloorSearchOutcome outcome = listings::search_floors(
      options.form, tables, ui,
      [&](const table::Table& result, const table::Table& map_rows) {
        print_rows(result);
        if (!options.map_rows_file.empty()) write_rows(map_rows, options.map_rows_file);
        if (files.wanted()) map_pages(ui, files).make_map(map_rows);
      },
      std::cerr);
  switch (outcome) {
    case listings::FloorSearchOutcome::input_error: return kExitUsage;
    case listings::FloorSearchOutcome::failed: return kExitFailure;
    // Any outcome other than the two above ends with 0, which run_to_exit_status still turns into
    // 3 when a file was left unread.
    default: return kExitWhole;
  }
}

}  // namespace

void add_daily_commands(CLI::App& program, const ActionSlot& run) {
  // CLI11 writes the parsed values through references into this object, and the action reads them
  // after this function has returned; the shared pointer held by the callback keeps the object
  // alive and in place.
  auto days_options = std::make_shared<DailyOptions>();
  CLI::App* days = program.add_subcommand("days", "the list of the 신규매물 tab, one entry a line");
  add_data_source_options(*days, days_options->source);
  // Parsing only stores the action in the slot. main runs it later through run_to_exit_status,
  // which is where its errors become an exit status.
  days->callback([days_options, run] { run([days_options] { return run_days(*days_options); }); });

  auto daily_options = std::make_shared<DailyOptions>();
  CLI::App* daily = program.add_subcommand("daily", "one day's new listings: the rows handed to the map");
  add_data_source_options(*daily, daily_options->source);
  daily->add_option("ENTRY", daily_options->entry, "a list entry such as \"2025.12.01 신규매물\", or the date text")
      ->required();
  add_workbook_option(*daily, daily_options->files, "the printed rows");
  daily->callback([daily_options, run] { run([daily_options] { return run_daily(*daily_options); }); });

  auto combos_options = std::make_shared<CombosOptions>();
  // Must stay a reference: the options below write into the very form that run_combos reads.
  listings::FloorForm& form = combos_options->form;
  CLI::App* combos = program.add_subcommand("combos", "the floor-combination search; prints its result table");
  add_data_source_options(*combos, combos_options->source);
  // An option that is not given leaves its field as FloorForm made it, so the defaults named in
  // these help texts have to agree with that type.
  combos->add_option("--min", form.min_floors, "최소 층수 (absent: 2)")->option_text("T");
  combos->add_option("--max", form.max_floors, "최대 층수 (absent: 3)")->option_text("T");
  combos->add_option("--target", form.target, "목표 면적(평) (absent: 100)")->option_text("T");
  combos->add_option("--margin", form.margin, "면적 오차(평) (absent: 10; \"\" is an emptied entry)")->option_text("T");
  combos->add_option("--price", form.price, "최대 임대료 (absent: 1500)")->option_text("T");
  combos->add_option("--required", form.required, "필수 층")->option_text("T");
  combos->add_option("--excluded", form.excluded, "제외 층")->option_text("T");
  combos->add_option("--station", form.station, "전철역")->option_text("T");
  combos->add_flag("--consecutive", form.consecutive, "연속된 층");
  combos->add_option("--map-rows", combos_options->map_rows_file, "write the map rows as TSV")->option_text("FILE");
  combos->add_option("--html", combos_options->files.html_file, "write the search map page of the sets")
      ->option_text("FILE");
  add_workbook_option(*combos, combos_options->files, "the map rows (the sets' page)");
  combos->callback([combos_options, run] { run([combos_options] { return run_combos(*combos_options); }); });
}

}  // namespace parvela::cli
