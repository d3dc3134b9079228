// Reader of XLSX workbooks: the first worksheet in workbook order. Its first
// non-empty row names the columns (a numeric header cell names its column by
// the number); every further row is a row, labelled 0..n-1, with cells placed
// by their references. Column kinds: numbers, and texts that read as numbers,
// give an integer column (all whole, none missing) or a real one; date cells
// (by their number format, 1900 or 1904 date system) and missing cells give a
// date-time column; Booleans alone a Boolean column; anything else a mixed
// column in which each cell keeps its kind. Error cells read as missing. The
// options' text columns hold every cell's text form instead (their rows'
// lines are not given: a sheet row is no line of a text).
#pragma once

#include <string_view>

#include "table/read_options.h"
#include "table/table.h"

namespace parvela::table {

// Throws TableError when the bytes are not a workbook, the workbook has no
// worksheet, a part is malformed or declares a DOCTYPE, a cell reference or
// shared-string index is out of range, or an entry expands beyond the bounds
// of reader_limits.h.
Table read_xlsx(std::string_view bytes, const ReadOptions& options = {});

}  // namespace parvela::table
