/*
 * Sends finished tables and plain texts to standard output or to disk, with every file name passed
 * through platform::utf8_path.
 */
#include "cli/table_output.h"

#include <fstream>
#include <iostream>

#include "cli/exit_status.h"
#include "platform/platform.h"
#include "table/tsv_writer.h"

namespace parvela::cli {

void print_rows(const table::Table& rows) { std::cout << table::write_tsv(rows, "\n") << std::flush; }

void write_rows(const table::Table& rows, const std::string& file) {
  table::write_tsv_file(rows, platform::utf8_path(file), "\n");
}

void write_text_file(const std::string& file, const std::string& text) {
  std::ofstream out(platform::utf8_path(file), std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer first, so the single check below catches a failed open, write or
  // final flush.
  out.close();
  if (!out) throw CommandError("cannot write " + file);
}

}  // namespace parvela::cli
