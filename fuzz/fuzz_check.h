// What every fuzz target checks beyond "no crash": a table that a reader
// hands back is whole. Each cell is visited and each text read in full, so
// the sanitizers see any cell that points outside memory the table owns.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "table/csv_reader.h"
#include "table/table.h"
#include "table/tsv_writer.h"

namespace parvela::fuzz {

inline void check_table(const table::Table& t) {
  std::size_t bytes = 0;
  for (const table::NamedColumn& named : t.columns()) {
    if (named.column.size() != t.row_count()) std::abort();
    for (std::size_t row = 0; row < t.row_count(); ++row) {
      const table::Cell cell = named.column.cell(row);
      if (cell.kind() != table::CellKind::text) continue;
      for (const char c : cell.text()) bytes += static_cast<unsigned char>(c);
    }
  }
  for (std::size_t row = 0; row < t.labels().size(); ++row)
    if (t.labels()[row] != static_cast<int64_t>(row)) std::abort();
  volatile std::size_t sink = bytes;
  (void)sink;
}

// The streamed gzip CSV reader, which holds one column apart, beside the
// whole-text reader: on the gzip stream `bytes` both must fail, or both read
// the same table with the same row lines, wherever the pieces end. The held
// column and the piece size are drawn from the input.
inline void check_streamed_read(std::string_view bytes) {
  std::optional<table::Table> whole;
  table::RowLines whole_lines;
  try {
    whole = table::read_gzip_csv(bytes, {.row_lines = &whole_lines});
    check_table(*whole);
  } catch (const table::TableError&) {
  }
  const std::size_t piece = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes.back()) % 61;
  table::ColumnName held("d");
  if (whole && whole->column_count() > 0) held = whole->columns()[bytes.size() % whole->column_count()].name;
  // A number keeps the text it was written with, so only texts are compared.
  const auto unpacked = [](const table::PackedTexts& packed) {
    std::string out;
    packed.visit_blocks(0, packed.block_count(),
                        [&](std::size_t, table::PackedTexts::Kind kind, std::string_view text) {
                          out += static_cast<char>('0' + static_cast<int>(kind));
                          if (kind == table::PackedTexts::Kind::text) out += text;
                          out += '\x1f';
                        });
    return out;
  };
  try {
    table::RowLines streamed_lines;
    const table::TableWithPackedColumn streamed =
        table::read_gzip_csv_packed(bytes, held, {.row_lines = &streamed_lines}, piece);
    check_table(streamed.table);
    if (!whole) std::abort();
    // Both count the lines of the same text, and a row begins below the one before.
    for (std::size_t row = 0; row < whole->row_count(); ++row) {
      const std::size_t line = whole_lines.line_of(row);
      if (streamed_lines.line_of(row) != line || line < row + 2) std::abort();
      if (row > 0 && line <= whole_lines.line_of(row - 1)) std::abort();
    }
    const table::TableWithPackedColumn expected = table::pack_column(std::move(*whole), held);
    if (table::write_tsv(streamed.table, "\n") != table::write_tsv(expected.table, "\n")) std::abort();
    if (streamed.packed.has_value() != expected.packed.has_value()) std::abort();
    if (streamed.packed && unpacked(*streamed.packed) != unpacked(*expected.packed)) std::abort();
  } catch (const table::TableError&) {
    if (whole) std::abort();
  }
}

}  // namespace parvela::fuzz
