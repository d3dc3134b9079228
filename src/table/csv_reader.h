// Readers of comma- (or tab-) separated text and of gzip-compressed CSV.
// The first line names the columns, every further line is a row labelled
// 0..n-1. Column kinds: integer when every field is a whole number and none
// is empty; real when every non-empty field is a number (or all are empty);
// otherwise mixed, holding texts (numbers included, as written) and missing
// cells for empty fields. Words such as NA or null stay texts.
#pragma once

#include <string_view>

#include "table/table.h"

namespace parvela::table {

// Throws TableError (naming the line where it can) for invalid UTF-8, an
// unbalanced quote or a row with more fields than the header. Empty input
// gives a table without columns.
Table read_csv(std::string_view bytes, char separator = ',');

// The same with every column mixed: each field is the text it was written
// with (an empty one missing), so that no field turns into a number.
Table read_csv_texts(std::string_view bytes, char separator = ',');

// The same for a gzip stream (see gunzip for its errors). Where texts are
// most of the decompressed buffer, the table's texts share it instead of
// copying it; otherwise they are copied out and the buffer goes.
Table read_gzip_csv(std::string_view bytes);

}  // namespace parvela::table
