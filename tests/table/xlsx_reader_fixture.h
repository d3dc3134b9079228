// Workbooks for the XLSX reader tests, made on the spot: either written by
// libxlsxwriter, or put together part by part for what it cannot write
// (inline strings, the 1904 date system, damaged or hostile parts).
#pragma once

#include <xlsxwriter.h>

#include <functional>
#include <map>
#include <string>

namespace parvela::table::testing {

// The bytes of a workbook that `fill` writes through libxlsxwriter.
std::string xlsxwriter_workbook(const std::function<void(lxw_workbook*)>& fill);

// The bytes of a zip archive holding these entries (name to content).
std::string zip_archive(const std::map<std::string, std::string>& entries);

// The parts of a minimal workbook with one sheet whose <sheetData> content is
// `rows`; shared strings and styles are added when not empty.
std::map<std::string, std::string> workbook_parts(const std::string& rows, const std::string& shared_strings = "",
                                                  const std::string& styles = "",
                                                  const std::string& workbook_properties = "");

}  // namespace parvela::table::testing
