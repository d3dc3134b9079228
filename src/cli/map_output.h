// The map pages of the command line: built as the program builds them and
// published into files instead of the page server: the page, self-contained
// (every asset inline), into --html, and the workbook of every row the page
// was built from, in row order, into --xlsx.
#pragma once

#include <string>

#include "listings/maps/map_pages.h"
#include "ui/ui_services.h"

namespace CLI {
class App;
}

namespace parvela::cli {

struct PageFileOptions {
  std::string html_file;
  std::string xlsx_file;
};

// --xlsx, with `what` saying whose rows the workbook holds.
void add_workbook_option(CLI::App& command, PageFileOptions& options, const std::string& what);

class PageFiles : public listings::maps::PagePublisher {
 public:
  explicit PageFiles(PageFileOptions files);
  // Whether a file is asked for, so that a page is worth building.
  bool wanted() const { return !files_.html_file.empty() || !files_.xlsx_file.empty(); }
  // Writes the files asked for; gives the page's file, if any. Throws
  // CommandError or WorkbookError when a file cannot be written.
  std::string publish(const std::string& file_name, listings::maps::MapPage page) override;

 private:
  PageFileOptions files_;
};

// The map builders of the command line, with the build settings' links and
// tiles, publishing into `files`.
listings::maps::MapPages map_pages(UiServices& ui, PageFiles& files);

// The workbook of every row of `rows` into `file` (the build settings' links).
void write_workbook(const table::Table& rows, const std::string& file);

}  // namespace parvela::cli
