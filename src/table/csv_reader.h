// Readers of comma- (or tab-) separated text and of gzip-compressed CSV.
// The first line names the columns, every further line is a row labelled
// 0..n-1. Column kinds: integer when every field is a whole number and none
// is empty; real when every non-empty field is a number (or all are empty);
// otherwise mixed, holding texts (numbers included, as written) and missing
// cells for empty fields. Words such as NA or null stay texts. The options
// name columns read as texts whatever their fields, and take the rows' lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "table/packed_texts.h"
#include "table/read_options.h"
#include "table/table.h"

namespace parvela::table {

// Throws TableError (naming the line where it can) for invalid UTF-8, an
// unbalanced quote or a row with more fields than the header. Empty input
// gives a table without columns.
Table read_csv(std::string_view bytes, char separator = ',', const ReadOptions& options = {});

// The same with every column mixed: each field is the text it was written
// with (an empty one missing), so that no field turns into a number.
Table read_csv_texts(std::string_view bytes, char separator = ',');

// The same for a gzip stream (see gunzip for its errors). Where texts are
// most of the decompressed buffer, the table's texts share it instead of
// copying it; otherwise they are copied out and the buffer goes.
Table read_gzip_csv(std::string_view bytes, const ReadOptions& options = {});

// A table read with one of its columns held apart, packed.
struct TableWithPackedColumn {
  Table table;                        // the other columns
  std::optional<PackedTexts> packed;  // the column, when the file has one
};

// read_gzip_csv with the column named `packed` held apart. The stream
// is inflated a piece of about `piece_bytes` at a time and that column
// packed as its fields are cut, so that neither the text nor the column is
// ever whole in memory; the other columns' texts are copied out. The column
// takes the kind read_gzip_csv would give it: numbers when every field is a
// number (or empty), texts otherwise. It fails where read_gzip_csv fails,
// though a file with two faults may name another one first: faults are met
// in the order of the stream.
TableWithPackedColumn read_gzip_csv_packed(std::string_view bytes, const ColumnName& packed,
                                           const ReadOptions& options = {},
                                           std::size_t piece_bytes = std::size_t{1} << 20);

// Any table with its column named `packed`, if it has one, taken out and packed.
TableWithPackedColumn pack_column(Table table, const ColumnName& packed);

}  // namespace parvela::table
