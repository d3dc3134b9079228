/*
 * Turns selected table rows into an .xlsx file through libxlsxwriter. The form, link kind and
 * width of the columns are settled first, from the table and the selection, because the library
 * runs in constant-memory mode and then takes cells strictly from the top row down. write_workbook
 * walks the selection and sends each cell either to a linked text or to a cell of its column's
 * form. Both public functions write to a scratch file: one reads its bytes back into a string, the
 * other moves the finished file over the target.
 */
#include "listings/workbook/listing_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <vector>

#include "listings/maps/listing_row.h"
#include "listings/tables/columns.h"
#include "listings/workbook/workbook_error.h"
#include "platform/platform.h"
#include "platform/temporary_file.h"
#include "table/date_time.h"
#include "table/number_text.h"
#include "table/text_form.h"

namespace parvela::listings::workbook {
namespace {

// Excel's rows per sheet, the header row included.
constexpr size_t kSheetRows = 1'048'576;
// A longer text is still written whole; only its column stops growing here.
constexpr size_t kMaxColumnWidth = 60;  // in character cells
constexpr size_t kMaxLinkLength = 2079;

// How a column's cells go into the sheet.
enum class Form {
  kept,          // each cell as its kind: numbers, dates, Booleans, texts
  number_texts,  // the same, but its texts read as numbers ("nan": empty)
  text,          // every cell as its text
};

enum class Link { none, map_search, listing, building_register };

// The plan for one sheet column, made once per workbook. `column` points into the table, so the
// table must outlive the plan.
struct SheetColumn {
  std::string header;
  const table::Column* column;
  Form form;
  Link link;
  bool times = false;  // a date-time holds a time of day: dates show it
  // Stays zero until fit_widths sets it; layout hands it to the library.
  size_t width = 0;
};

// The match is exact: "NaN" or " nan" is not taken as missing here.
bool is_missing_text(std::string_view text) { return text == "nan"; }

// Lot numbers such as 12 and the link texts are names, not quantities.
bool stays_text(const table::ColumnName& name) {
  // A column name need not be a text, so its kind is asked before text() is.
  if (!name.is_text()) return false;
  const std::string& text = name.text();
  return text == col::lot_number || text == col::listing_link || text == col::building_code;
}

Link link_of(const table::Table& rows, const table::ColumnName& name) {
  if (!name.is_text()) return Link::none;
  if (name.text() == col::location) {
    // The map search is made from location and lot number together, so without a lot number column
    // the location stays plain.
    return rows.has_column(table::ColumnName(col::lot_number)) ? Link::map_search : Link::none;
  }
  if (name.text() == col::listing_link) return Link::listing;
  if (name.text() == col::building_code) return Link::building_register;
  return Link::none;
}

// A mixed column all of whose texts read as numbers (or are "nan"), over all
// its rows, so that every selection of one page lays its columns out alike.
bool holds_number_texts(const table::Column& column) {
  if (column.kind() != table::ColumnKind::mixed) return false;
  for (const table::Cell& cell : column.mixed_cells()) {
    // Cells of other kinds do not count against the column: integers mixed with the texts "12" and
    // "nan" still qualify.
    if (cell.kind() != table::CellKind::text || is_missing_text(cell.text())) continue;
    // write_cell dereferences this same parse without a test, so one unreadable text anywhere in
    // the column must rule the form out.
    if (!table::read_decimal_number(cell.text())) return false;
  }
  return true;
}

// Character cells a text takes in Excel's default font: East Asian wide
// characters (Hangul, CJK, full-width forms) take two.
size_t display_width(std::string_view text) {
  size_t width = 0;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The UTF-8 lead byte gives the length of the sequence, so the loop steps by characters and
    // not by bytes.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = lead;
    // A sequence cut off by the end of the text is not decoded, which keeps the reads inside the
    // text; its lead byte then counts as one cell.
    if (length > 1 && i + length <= text.size()) {
      // The mask keeps the payload bits of the lead byte. For 가 (EA B0 80) the length is 3 and the
      // mask 0x0F: 0xA, then 0x2B0, then 0xAC00, which lies in the Hangul range and takes two
      // cells.
      code = lead & (0x7F >> length);
      for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                      (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                      (code >= 0xFF00 && code <= 0xFF60) || (code >= 0xFFE0 && code <= 0xFFE6);
    width += wide ? 2 : 1;
    i += length;
  }
  return width;
}

bool has_time_of_day(table::DateTime value) {
  const table::CivilTime civil = table::civil_time(value);
  return civil.hour != 0 || civil.minute != 0 || civil.second != 0 || civil.micro != 0;
}

// Excel's dates run from 1900 to 9999; others stay text.
std::optional<lxw_datetime> excel_date(table::DateTime value) {
  const table::CivilTime civil = table::civil_time(value);
  // The empty result makes Sheet::date fall back to writing the text.
  if (civil.year < 1900 || civil.year > 9999) return std::nullopt;
  // Excel's seconds carry the fraction: 5 s and 250,000 µs become 5.25.
  return lxw_datetime{civil.year, civil.month, civil.day, civil.hour, civil.minute, civil.second + civil.micro / 1e6};
}

std::vector<SheetColumn> sheet_columns(const table::Table& rows) {
  std::vector<SheetColumn> columns;
  for (const table::NamedColumn& named : rows.columns()) {
    SheetColumn column{named.name.display(), &named.column, Form::kept, link_of(rows, named.name)};
    // This test comes first, so a lot number column whose texts all read as numbers still stays
    // text.
    if (stays_text(named.name)) {
      column.form = Form::text;
    } else if (holds_number_texts(named.column)) {
      column.form = Form::number_texts;
    }
    if (named.column.kind() == table::ColumnKind::date_time) {
      const auto values = named.column.date_time_values();
      // A single time of day anywhere in the column gives all its dates the longer format. The
      // missing marker is excluded before it can be split into civil time.
      column.times = std::any_of(values.begin(), values.end(),
                                 [](table::DateTime v) { return v != table::kMissingDateTime && has_time_of_day(v); });
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

// What a cell shows, for the width of its column.
size_t shown_width(const SheetColumn& column, const table::Cell& cell) {
  if (cell.is_missing()) return 0;
  // The lengths of the two date formats: "yyyy-mm-dd" has 10 characters and "yyyy-mm-dd hh:mm:ss"
  // has 19. In a column of form text the cell is measured by its text instead.
  if (cell.kind() == table::CellKind::date_time && column.form != Form::text) return column.times ? 19 : 10;
  if (cell.kind() == table::CellKind::text) return display_width(cell.text());
  return display_width(table::cell_text(cell));
}

// Only the selected rows are measured, so an empty selection leaves each column as wide as its
// header asks.
void fit_widths(std::vector<SheetColumn>& columns, std::span<const size_t> selection) {
  for (SheetColumn& column : columns) {
    size_t widest = display_width(column.header);
    for (size_t row : selection) widest = std::max(widest, shown_width(column, column.column->cell(row)));
    // Two cells of margin: the header 소재지 is 6 wide and gives at least 8, while a text of 70 cells
    // is capped at 60.
    column.width = std::min(widest + 2, kMaxColumnWidth);
  }
}

// The library reports failures by return code; this turns each one into an exception, so the first
// failed write ends the workbook.
void check(lxw_error error) {
  if (error != LXW_NO_ERROR) throw WorkbookError(std::string("cannot write the workbook: ") + lxw_strerror(error));
}

// One workbook with one worksheet, written into `file` by close(). A
// workbook that is never closed is closed and left for the caller's guard.
class Sheet {
 public:
  explicit Sheet(const std::filesystem::path& file) {
    // libxlsxwriter keeps its own scratch files in the temporary folder
    // (its default on Windows is the drive's root).
    const std::string scratch = platform::path_utf8(std::filesystem::temp_directory_path());
    lxw_workbook_options options{};
    // The library keeps only the current row in memory and flushes it when a later row begins.
    // Cells must therefore be written in row order; a flushed row can no longer be changed.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(scratch.c_str());
    workbook_ = workbook_new_opt(platform::path_utf8(file).c_str(), &options);
    // Thrown from the constructor, so ~Sheet does not run and there is no workbook to close.
    if (!workbook_) throw WorkbookError("cannot create the workbook " + platform::path_utf8(file));
    sheet_ = workbook_add_worksheet(workbook_, nullptr);
    header_ = workbook_add_format(workbook_);
    format_set_bold(header_);
    // Excel stores a date as a plain number, so without one of these formats the cell would show
    // that number. Formats belong to the workbook and are freed with it.
    day_ = workbook_add_format(workbook_);
    format_set_num_format(day_, "yyyy-mm-dd");
    moment_ = workbook_add_format(workbook_);
    format_set_num_format(moment_, "yyyy-mm-dd hh:mm:ss");
  }
  // Still holds a workbook only when close() was not reached, as after an exception. Closing frees
  // the library's memory; its error is dropped because a destructor must not throw.
  ~Sheet() {
    if (workbook_) workbook_close(workbook_);
  }
  // A copy would close the same workbook a second time.
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  // Has to run before the first data row, because the header is row 0 and constant-memory mode
  // does not go back to it.
  void layout(const std::vector<SheetColumn>& columns) {
    for (size_t c = 0; c < columns.size(); ++c) {
      check(worksheet_set_column(sheet_, column_index(c), column_index(c), static_cast<double>(columns[c].width),
                                 nullptr));
    }
    worksheet_freeze_panes(sheet_, 1, 0);
    for (size_t c = 0; c < columns.size(); ++c) text(0, c, columns[c].header, header_);
  }

  // An empty text without a format leaves no cell. One beyond Excel's 32,767 characters is refused
  // by the library, and check throws.
  void text(uint32_t row, size_t column, const std::string& value, lxw_format* format = nullptr) {
    check(worksheet_write_string(sheet_, row, column_index(column), value.c_str(), format));
  }
  void number(uint32_t row, size_t column, double value) {
    // Excel has no number for NaN or the infinities, so they go in as text.
    if (!std::isfinite(value)) return text(row, column, table::real_text(value));
    check(worksheet_write_number(sheet_, row, column_index(column), value, nullptr));
  }
  void date(uint32_t row, size_t column, table::DateTime value, bool with_time) {
    std::optional<lxw_datetime> date = excel_date(value);
    if (!date) return text(row, column, table::date_time_text(value));
    check(worksheet_write_datetime(sheet_, row, column_index(column), &*date, with_time ? moment_ : day_));
  }
  void boolean(uint32_t row, size_t column, bool value) {
    check(worksheet_write_boolean(sheet_, row, column_index(column), value, nullptr));
  }
  // The text, linked to `address`. Excel holds at most 65,530 links a sheet
  // and 2,079 characters a link; beyond either the text stands alone (the
  // library checks the length itself, but says so on the console).
  void linked_text(uint32_t row, size_t column, const std::string& value, const std::string& address) {
    if (links_ >= LXW_MAX_NUMBER_URLS || address.size() > kMaxLinkLength) return text(row, column, value);
    check(worksheet_write_url_opt(sheet_, row, column_index(column), address.c_str(), nullptr, value.c_str(), nullptr));
    // Counts only cells written as links; texts that stand alone use up none of the sheet's
    // allowance.
    ++links_;
  }

  void close() {
    // workbook_close frees the workbook even when it reports an error. The pointer is cleared
    // first, so a throw from check does not make the destructor close it again.
    lxw_workbook* workbook = std::exchange(workbook_, nullptr);
    check(workbook_close(workbook));
  }

 private:
  static lxw_col_t column_index(size_t column) { return static_cast<lxw_col_t>(column); }

  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* header_ = nullptr;
  lxw_format* day_ = nullptr;
  lxw_format* moment_ = nullptr;
  size_t links_ = 0;
};

// The popup's address a cell links to, when its row has the texts for it.
std::optional<std::string> link_address(Link link, const maps::ListingRow& row, const maps::MapLinks& links) {
  const auto is_text = [&](std::string_view column) { return row.cell(column).kind() == table::CellKind::text; };
  switch (link) {
    case Link::none: return std::nullopt;
    case Link::map_search:
      // link_of has seen that the table has both columns, but in this row either cell may be
      // missing or a number.
      if (!is_text(col::location) || !is_text(col::lot_number)) return std::nullopt;
      return maps::map_search_address(row, links);
    case Link::listing:
      if (!is_text(col::listing_link)) return std::nullopt;
      return maps::listing_address(row, links);
    case Link::building_register:
      if (!is_text(col::building_code)) return std::nullopt;
      return maps::register_address(row, links);
  }
  return std::nullopt;
}

void write_cell(Sheet& sheet, uint32_t at, size_t c, const SheetColumn& column, const table::Cell& cell) {
  // Nothing is written, so the cell is truly empty in Excel and not an empty text.
  if (cell.is_missing()) return;
  if (column.form == Form::text) return sheet.text(at, c, table::cell_text(cell));
  switch (cell.kind()) {
    // Excel holds numbers as doubles, so integers beyond 2^53 in size may be rounded.
    case table::CellKind::integer: return sheet.number(at, c, static_cast<double>(cell.integer()));
    case table::CellKind::real: return sheet.number(at, c, cell.real());
    case table::CellKind::date_time: return sheet.date(at, c, cell.date_time(), column.times);
    case table::CellKind::boolean: return sheet.boolean(at, c, cell.boolean());
    case table::CellKind::text:
      if (column.form == Form::number_texts) {
        if (is_missing_text(cell.text())) return;
        // The parse cannot be empty here: holds_number_texts tried every text of the column, not
        // only the selected ones.
        return sheet.number(at, c, *table::read_decimal_number(cell.text()));
      }
      return sheet.text(at, c, std::string(cell.text()));
    case table::CellKind::missing: return;
  }
}

void write_workbook(const table::Table& rows, std::span<const size_t> selection, const maps::MapLinks& links,
                    const std::filesystem::path& file) {
  // All positions are checked before the library creates the workbook, so a bad selection fails
  // before anything is written.
  for (size_t row : selection) {
    if (row >= rows.row_count()) throw WorkbookError("no row " + std::to_string(row) + " to write");
  }
  // The header takes one row, so equality is already too many: at most 1,048,575 rows fit.
  if (selection.size() >= kSheetRows) throw WorkbookError("more rows than a worksheet holds");
  std::vector<SheetColumn> columns = sheet_columns(rows);
  fit_widths(columns, selection);

  Sheet sheet(file);
  sheet.layout(columns);
  const maps::ListingColumns listing_columns(rows);
  for (size_t k = 0; k < selection.size(); ++k) {
    // Sheet row 0 is the header, so the first selected row goes to row 1. The limit checked above
    // keeps the value within 32 bits.
    const auto at = static_cast<uint32_t>(k + 1);
    const maps::ListingRow row(listing_columns, selection[k]);
    for (size_t c = 0; c < columns.size(); ++c) {
      const table::Cell cell = columns[c].column->cell(selection[k]);
      const std::optional<std::string> address = link_address(columns[c].link, row, links);
      if (address) {
        // link_address gives an address only when the linked column's own cell is a text, so
        // text() may be asked here.
        sheet.linked_text(at, c, std::string(cell.text()), *address);
      } else {
        write_cell(sheet, at, c, columns[c], cell);
      }
    }
  }
  // Closed explicitly because this is where the file is put together, and the destructor would
  // swallow an error.
  sheet.close();
}

// Two random draws keep apart the scratch files of workbooks written at the same time, as the page
// server's threads may do.
std::string scratch_name() {
  std::random_device random;
  return ".parvela-workbook-" + std::to_string(random()) + std::to_string(random()) + ".xlsx";
}

}  // namespace

std::string listing_workbook(const table::Table& rows, std::span<const size_t> selection, const maps::MapLinks& links) {
  const platform::TemporaryFile file(std::filesystem::temp_directory_path() / scratch_name());
  write_workbook(rows, selection, links, file.path());
  // Declared after `file`, so the stream is closed before the scratch file's guard is destroyed;
  // Windows does not normally delete a file that is still open.
  std::ifstream in(file.path(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in) throw WorkbookError("cannot read the workbook back from " + platform::path_utf8(file.path()));
  return bytes;
}

void write_listing_workbook(const table::Table& rows, std::span<const size_t> selection, const maps::MapLinks& links,
                            const std::filesystem::path& file) {
  // A bare name such as "a.xlsx" has no parent path and means the current folder.
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::error_code error;
  // The overload with an error code does not throw, so a folder that cannot be examined ends in
  // the same WorkbookError.
  if (!std::filesystem::is_directory(folder, error)) {
    throw WorkbookError("cannot write " + platform::path_utf8(file) + ": no such folder");
  }
  // The scratch file lies in the target's own folder, so the final move stays on one volume and
  // need not copy between drives.
  platform::TemporaryFile partial(folder / scratch_name());
  write_workbook(rows, selection, links, partial.path());
  // The assignment is also the test: a set error code means the move failed.
  if ((error = partial.move_to(file))) {
    throw WorkbookError("cannot write " + platform::path_utf8(file) + ": " + error.message());
  }
}

}  // namespace parvela::listings::workbook
