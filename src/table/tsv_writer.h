// Tab-separated text: UTF-8 without byte-order mark, a header line of the
// column names, then one line per row in order; no row labels. Cells in their
// text form, missing cells empty. A field holding a tab, a double quote or a
// line break is quoted with inner quotes doubled. A table without columns
// writes one empty line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "table/table.h"

namespace parvela::table {

#ifdef _WIN32
inline constexpr std::string_view kPlatformLineEnd = "\r\n";
#else
inline constexpr std::string_view kPlatformLineEnd = "\n";
#endif

std::string write_tsv(const Table& table, std::string_view line_end = kPlatformLineEnd);

// Writes the whole text, replacing the file; fails when it cannot.
void write_tsv_file(const Table& table, const std::filesystem::path& path,
                    std::string_view line_end = kPlatformLineEnd);

}  // namespace parvela::table
