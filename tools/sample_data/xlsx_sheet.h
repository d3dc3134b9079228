// One workbook with one worksheet, written through libxlsxwriter with fixed
// document properties, so the same cells give the same bytes. The workbook
// is written under a temporary name beside its file and moved into place by
// close(), so a failed run leaves no half workbook under the real name.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace parvela::sample_data {

class XlsxSheet {
 public:
  explicit XlsxSheet(std::filesystem::path file);
  ~XlsxSheet();
  XlsxSheet(const XlsxSheet&) = delete;
  XlsxSheet& operator=(const XlsxSheet&) = delete;

  void text(uint32_t row, uint16_t column, std::string_view utf8);
  void number(uint32_t row, uint16_t column, double value);
  void date(uint32_t row, uint16_t column, std::chrono::year_month_day day);
  // Throws std::runtime_error when the workbook cannot be written.
  void close();

 private:
  std::filesystem::path file_;
  std::filesystem::path partial_;
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* date_format_ = nullptr;
};

}  // namespace parvela::sample_data
