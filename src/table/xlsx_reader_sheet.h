// The cells of a worksheet, read from the archive as a stream: a sheet of
// hundreds of thousands of rows never sits in memory as text or as a tree.
#pragma once

#include <string>
#include <vector>

#include "table/text_store.h"
#include "table/xlsx_reader_archive.h"
#include "table/xlsx_reader_cells.h"

namespace parvela::table {

// The cells of a sheet by column, each column as long as the sheet's last
// row with a value; rows before the first with a value are cut off.
struct SheetGrid {
  std::vector<std::vector<Cell>> columns;
};

// The cells of the worksheet part `name`, placed by their references (or
// after the left neighbour when a cell has none). Throws TableError when the
// part is missing or malformed, declares a DOCTYPE, holds a bad cell (see
// parse_reference and CellValues), or spreads few cells over a huge area.
SheetGrid read_sheet(XlsxArchive& archive, const std::string& name, const SheetContext& context, TextStore& store);

}  // namespace parvela::table
