// What a reader is asked beyond the file's bytes: columns to keep as texts
// written in the file (lot numbers such as 0123 or 12 are names, not
// numbers), and for text files the line of the file each row began on, so
// that a fault in a cell can be shown where the file has it.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "table/column_name.h"

namespace parvela::table {

// The line of its file each row of a table began on. The header is line 1;
// rows run on from line 2 one line each, except where a blank line or a
// line break inside a quoted field pushes the rest further down, and only
// those jumps are kept.
class RowLines {
 public:
  std::size_t line_of(std::size_t row) const;
  // The next row, `row`, begins on `line`; rows come in order.
  void add(std::size_t row, std::size_t line);

 private:
  // (first row, how many lines its rows lie below row + 2), ascending.
  std::vector<std::pair<std::size_t, std::size_t>> jumps_;
};

struct ReadOptions {
  // Each field (or cell) of these columns as its text (a workbook's number
  // cell in its text form); empty ones missing. The column is mixed.
  ColumnNameSet text_columns;
  // When given, a CSV reader puts the line of every row here.
  RowLines* row_lines = nullptr;
};

}  // namespace parvela::table
