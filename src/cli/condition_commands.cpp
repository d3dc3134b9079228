// parvela-cli save and new-since: a saved condition written into an update
// folder, and the new-listing check of one of its entries, as the 조건저장
// tab runs them.
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/command_line.h"
#include "cli/console_ui.h"
#include "cli/data_source.h"
#include "cli/form_options.h"
#include "cli/map_output.h"
#include "cli/table_output.h"
#include "listings/conditions/condition_folders.h"
#include "listings/conditions/condition_name.h"
#include "listings/conditions/new_listing_check.h"
#include "listings/conditions/saved_conditions.h"
#include "listings/conditions/snapshot.h"
#include "platform/plain_file_name.h"
#include "platform/platform.h"

namespace parvela::cli {
namespace {

// Shared by both subcommands, each of which fills only its own part. new-since has no --company
// option, so there `company` stays empty and only the data source can name one.
struct ConditionOptions {
  DataSourceOptions source;
  listings::RangeEntries ranges;
  std::string name = listings::kNamePlaceholder;
  std::string company;
  std::string today;
  std::string update_folder;
  std::string entry;
  PageFileOptions files;
};

// The update folder given; temporary files go beside it, on its volume.
listings::ConditionFolders folders_of(const ConditionOptions& options, const DataSource& source) {
  // A bare name such as "updates" has no parent path, so "." takes its place; "data/updates" gives
  // "data". The company the data source brings wins over the one given by option.
  const std::filesystem::path update = platform::utf8_path(options.update_folder);
  return {update, update.parent_path().empty() ? std::filesystem::path(".") : update.parent_path(),
          source.company.empty() ? options.company : source.company};
}

// Saving on a folder keeps the files in the update folder; with the store
// as the source both are uploaded, as the tab does.
int run_save(const ConditionOptions& options) {
  const DataSource source = open_data_source(options.source);
  const listings::ListingTables tables = source.load_tables(std::cerr);
  // Comes after the tables are loaded, so a failed load leaves no new folder behind. A folder that
  // already exists is no error.
  std::filesystem::create_directories(platform::utf8_path(options.update_folder));
  const listings::ConditionFolders folders = folders_of(options, source);
  const listings::SaveOutcome saved = listings::save_condition(
      tables.data_base, options.ranges, options.name, options.today.empty() ? today_text() : options.today, folders,
      source.is_object_store ? source.store.get() : nullptr, std::cerr);
  // Without an entry nothing is written to standard output, so a script sees the failure in the
  // exit status and reads no name.
  if (!saved.entry) return kExitFailure;
  // The entry is the condition name followed by the briefing suffix, so cutting off the suffix's
  // length leaves the name. The subtraction relies on the entry being at least as long as the
  // suffix. The same name plus ".txt" is the snapshot file read below.
  const std::string name = saved.entry->substr(0, saved.entry->size() - listings::kBriefingSuffix.size());
  std::cout << name << '\n';
  if (!options.files.xlsx_file.empty()) {
    // The rows are read back from the saved snapshot rather than taken from `tables`, so the
    // workbook shows what the file holds.
    write_workbook(listings::read_snapshot_file(folders.update_folder / platform::utf8_path(name + ".txt")),
                   options.files.xlsx_file);
  }
  return kExitWhole;
}

int run_new_since(const ConditionOptions& options) {
  const DataSource source = open_data_source(options.source);
  const listings::ListingTables tables = source.load_tables(std::cerr);
  ConsoleUi ui;
  PageFiles files(options.files);
  // Covers only the check and its output. An exception from opening the source or loading the
  // tables passes on to whoever runs the action.
  try {
    // The callback receives the rows to show together with their name. It prints them first, so
    // they are out even if making the map fails, and it builds the map only when an output file
    // was asked for. It captures locals by reference and must not be kept beyond this call.
    const listings::UpdateOutcome outcome = listings::update_condition(
        options.entry, tables.data_base, folders_of(options, source),
        [&](const table::Table& rows, const std::string& et_name) {
          print_rows(rows);
          if (files.wanted())
            map_pages(ui, files).make_update_map(rows, et_name, {et_name + " 신규매물", {}, {}, false});
        },
        std::cerr);
    // Finding nothing new is still a success with the same exit status. The notice goes to
    // standard error, so standard output stays free for rows.
    if (outcome == listings::UpdateOutcome::nothing_new) std::cerr << "새로운 매물이 없습니다." << std::endl;
    return kExitWhole;
  } catch (const std::exception& error) {
    std::cerr << "신규매물 확인 중 오류가 발생했습니다: " << error.what() << std::endl;
    return kExitFailure;
  }
}

}  // namespace

void add_condition_commands(CLI::App& program, const ActionSlot& run) {
  // CLI11 keeps references to these members and writes to them while parsing, after this function
  // has returned. The options therefore live on the heap, kept alive by the copies of the pointer
  // in the callback and in the action.
  auto save_options = std::make_shared<ConditionOptions>();
  CLI::App* save = program.add_subcommand("save", "save a condition: its snapshot and briefing files");
  add_data_source_options(*save, save_options->source);
  add_range_options(*save, save_options->ranges);
  save->add_option("--name", save_options->name, "the name entry's text (absent: the placeholder text)");
  save->add_option("--today", save_options->today, "the date of the condition name (absent: today)")
      ->option_text("MM.DD");
  save->add_option("--company", save_options->company,
                   "the company folder to upload to, when the keys do not come from --sign-in");
  save->add_option("--update-dir", save_options->update_folder, "the update folder")->option_text("DIR")->required();
  add_workbook_option(*save, save_options->files, "the saved snapshot's rows");
  // The callback fires during parsing and only hands the action over through `run`; the work
  // itself is left to whoever holds the action.
  save->callback([save_options, run] { run([save_options] { return run_save(*save_options); }); });

  auto check_options = std::make_shared<ConditionOptions>();
  CLI::App* check = program.add_subcommand("new-since", "the new-listing check of a saved condition");
  add_data_source_options(*check, check_options->source);
  check->add_option("--update-dir", check_options->update_folder, "the update folder")->option_text("DIR")->required();
  // A CLI11 validator accepts by returning an empty string and rejects by returning the error
  // text, so "no problem" is turned into an empty string. An entry such as "other/name.txt" is
  // rejected because of its "/".
  check->add_option("--entry", check_options->entry, "the list entry: {condition name}briefing.txt")
      ->option_text("ENTRY")
      ->required()
      // It names files of the update folder: a path would reach beyond it.
      ->check(CLI::Validator(
          [](std::string& entry) { return platform::plain_file_name_problem(entry).value_or(std::string()); },
          "FILE NAME"));
  add_workbook_option(*check, check_options->files, "the printed rows");
  check->callback([check_options, run] { run([check_options] { return run_new_since(*check_options); }); });
}

}  // namespace parvela::cli
