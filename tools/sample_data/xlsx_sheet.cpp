/*
 * Builds a one-sheet workbook and saves it in two steps. The constructor opens it under a partial
 * name, the cell methods fill it, and close() writes it out and renames it. Cells must be written
 * before close(), which gives up the workbook.
 */
#include "xlsx_sheet.h"

#include <xlsxwriter.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/platform.h"

namespace parvela::sample_data {
namespace {

// 2025-12-01 00:00 UTC: the creation time every sample workbook declares
// instead of the time of the run.
constexpr time_t kCreated = 1764547200;

void check(lxw_error error, const std::filesystem::path& file) {
  if (error != LXW_NO_ERROR) {
    throw std::runtime_error("cannot write " + platform::path_utf8(file) + ": " + lxw_strerror(error));
  }
}

}  // namespace

XlsxSheet::XlsxSheet(std::filesystem::path file) : file_(std::move(file)) {
  // libxlsxwriter takes a narrow file name, so the Korean name is given only
  // to the rename, which takes the path as it is.
  partial_ = file_.parent_path() /
             ("." + std::to_string(std::hash<std::string>{}(platform::path_utf8(file_))) + ".partial.xlsx");
  workbook_ = workbook_new(platform::path_utf8(partial_).c_str());
  if (!workbook_) throw std::runtime_error("cannot create " + platform::path_utf8(partial_));
  lxw_doc_properties properties{};
  properties.created = kCreated;
  check(workbook_set_properties(workbook_, &properties), file_);
  sheet_ = workbook_add_worksheet(workbook_, nullptr);
  date_format_ = workbook_add_format(workbook_);
  format_set_num_format(date_format_, "yyyy-mm-dd");
}

XlsxSheet::~XlsxSheet() {
  // Null means close() has taken the workbook. Otherwise closing is what frees it, and the partial
  // file this writes is removed.
  if (!workbook_) return;
  workbook_close(workbook_);
  std::error_code ignored;
  std::filesystem::remove(partial_, ignored);
}

void XlsxSheet::text(uint32_t row, uint16_t column, std::string_view utf8) {
  // The library needs a null-terminated string, which a string_view does not promise.
  const std::string text(utf8);
  check(worksheet_write_string(sheet_, row, column, text.c_str(), nullptr), file_);
}

void XlsxSheet::number(uint32_t row, uint16_t column, double value) {
  check(worksheet_write_number(sheet_, row, column, value, nullptr), file_);
}

void XlsxSheet::date(uint32_t row, uint16_t column, std::chrono::year_month_day day) {
  lxw_datetime cell{static_cast<int>(day.year()),
                    static_cast<int>(static_cast<unsigned>(day.month())),
                    static_cast<int>(static_cast<unsigned>(day.day())),
                    0,
                    0,
                    0.0};
  // The cell holds a day count, 45992 for 2025-12-01, and only date_format_ makes it show as a
  // date.
  check(worksheet_write_datetime(sheet_, row, column, &cell, date_format_), file_);
}

void XlsxSheet::close() {
  lxw_workbook* workbook = workbook_;
  // workbook_close frees the workbook even when it fails, so without this the destructor would
  // close it again after check throws.
  workbook_ = nullptr;
  check(workbook_close(workbook), file_);
  std::filesystem::rename(partial_, file_);
}

}  // namespace parvela::sample_data
