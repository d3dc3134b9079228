/*
 * Turns rows of table values into an xlsx workbook through libxlsxwriter, choosing the cell type
 * by the kind of each value. The callback in workbook() fills a single sheet, and
 * xlsxwriter_workbook closes the book and returns its bytes.
 */
#include "memory_bucket.h"

#include "support/reader_fixture.h"
#include "table/date_time.h"

namespace parvela::listings::testing {
namespace {

void write_cell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const table::Value& value, lxw_format* date) {
  switch (value.kind()) {
    case table::CellKind::text: worksheet_write_string(sheet, row, col, value.text().c_str(), nullptr); break;
    case table::CellKind::integer:
    case table::CellKind::real: worksheet_write_number(sheet, row, col, value.number(), nullptr); break;
    case table::CellKind::date_time: {
      const table::CivilTime t = table::civil_time(value.date_time());
      lxw_datetime when = {t.year, t.month, t.day, t.hour, t.minute, static_cast<double>(t.second)};
      worksheet_write_datetime(sheet, row, col, &when, date);
      break;
    }
    // Writes nothing, yet later values keep their places, because the column comes from the index
    // in the row.
    default: break;
  }
}

}  // namespace

std::string workbook(const std::vector<std::vector<table::Value>>& rows) {
  return table::testing::xlsxwriter_workbook([&](lxw_workbook* book) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* date = workbook_add_format(book);
    // A workbook stores a date as a plain number; this format is what marks the cell as a date.
    format_set_num_format(date, "yyyy-mm-dd hh:mm");
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        write_cell(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), rows[r][c], date);
  });
}

}  // namespace parvela::listings::testing
