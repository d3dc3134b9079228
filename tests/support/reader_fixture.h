// Inputs for the reader tests, seeds and benchmarks, made on the spot: gzip
// streams, and workbooks either written by libxlsxwriter or put together
// part by part for what it cannot write (inline strings, the 1904 date
// system, damaged or hostile parts).
#pragma once

#include <xlsxwriter.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace parvela::table::testing {

// `text` as one gzip member.
std::string gzip(std::string_view text);

// The same member with a file name and the header checksum flag set; the
// checksum is right or, when `damaged`, off by one.
std::string gzip_with_header_checksum(std::string_view text, bool damaged);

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
