// How the subcommands hand out tables: TSV written by the table engine with
// LF line ends, to standard output or to a file.
#pragma once

#include <string>

#include "table/table.h"

namespace parvela::cli {

void print_rows(const table::Table& rows);
void write_rows(const table::Table& rows, const std::string& file);
// Writes a text file (a map page) as it is; throws CommandError when it cannot.
void write_text_file(const std::string& file, const std::string& text);

}  // namespace parvela::cli
