/*
 * Builds the whole text in memory, header first, then row by row, with every field passing through
 * append_field for quoting. The file version opens its target only once the text is complete, so a
 * failure while building leaves an existing file as it was.
 */
#include "table/tsv_writer.h"

#include <fstream>

#include "platform/platform.h"
#include "table/text_form.h"

namespace parvela::table {

namespace {

void append_field(std::string& out, std::string_view field) {
  if (field.find_first_of("\t\"\r\n") == std::string_view::npos) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (char c : field) {
    // An inner quote is written twice: a"b becomes "a""b".
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void append_cell(std::string& out, const Cell& cell) {
  // Returns before cell_text, which would write "nan"; a missing cell thus looks the same as an
  // empty text.
  if (cell.is_missing()) return;
  if (cell.kind() == CellKind::text) return append_field(out, cell.text());
  append_field(out, cell_text(cell));
}

}  // namespace

std::string write_tsv(const Table& table, std::string_view line_end) {
  std::string out;
  const auto& columns = table.columns();
  for (size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) out.push_back('\t');
    append_field(out, columns[c].name.display());
  }
  out.append(line_end);
  // A table without columns can still have labels, and each would add an empty line.
  if (columns.empty()) return out;
  for (size_t r = 0; r < table.row_count(); ++r) {
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) out.push_back('\t');
      append_cell(out, columns[c].column.cell(r));
    }
    out.append(line_end);
  }
  return out;
}

void write_tsv_file(const Table& table, const std::filesystem::path& path, std::string_view line_end) {
  std::string text = write_tsv(table, line_end);
  // Binary mode keeps Windows from turning the "\n" of a "\r\n" into a second line end.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a write that fails late still shows in the check below.
  file.close();
  if (!file) throw TableError("cannot write " + platform::path_utf8(path));
}

}  // namespace parvela::table
