/*
 * Writes a built map page and its rows to the files named on the command line. MapPages hands each
 * page to PageFiles::publish, which writes the files asked for.
 */
#include "cli/map_output.h"

#include <iostream>
#include <numeric>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/form_options.h"
#include "cli/table_output.h"
#include "listings/maps/map_page.h"
#include "listings/workbook/listing_workbook.h"
#include "platform/platform.h"

namespace parvela::cli {

void add_workbook_option(CLI::App& command, PageFileOptions& options, const std::string& what) {
  command.add_option("--xlsx", options.xlsx_file, "also write the Excel workbook of " + what)->option_text("FILE");
}

PageFiles::PageFiles(PageFileOptions files) : files_(std::move(files)) {}

std::string PageFiles::publish(const std::string&, listings::maps::MapPage page) {
  // The publisher's file name is ignored, since the paths come from the options.
  if (!files_.html_file.empty()) write_text_file(files_.html_file, listings::maps::self_contained(page.html));
  if (!files_.xlsx_file.empty()) write_workbook(page.rows, files_.xlsx_file);
  return files_.html_file;
}

listings::maps::MapPages map_pages(UiServices& ui, PageFiles& files) {
  return listings::maps::MapPages(ui, files, listings::maps::built_in_map_settings(today_text()), std::cerr);
}

void write_workbook(const table::Table& rows, const std::string& file) {
  // The workbook writer takes row numbers, so every row is listed in order: three rows give 0, 1,
  // 2.
  std::vector<size_t> every_row(rows.row_count());
  std::iota(every_row.begin(), every_row.end(), size_t{0});
  // Only the links are used from these settings, so the date text is left empty.
  listings::workbook::write_listing_workbook(rows, every_row, listings::maps::built_in_map_settings("").links,
                                             platform::utf8_path(file));
}

}  // namespace parvela::cli
