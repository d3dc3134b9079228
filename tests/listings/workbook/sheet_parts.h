// A workbook's first sheet as its XML parts spell it, read with libzip and
// pugixml (not by the writer, nor by the program's reader): each cell's type
// and number format, the hyperlinks with their targets, the column widths
// and the frozen rows.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace parvela::listings::workbook::testing {

struct SheetCell {
  std::string type;           // the t attribute: "" for a number, "inlineStr", "s", "b", ...
  std::string value;          // the <v> text, or the inline string
  std::string number_format;  // the format code of its style, "" for the default
};

struct SheetParts {
  std::map<std::string, SheetCell> cells;         // by reference, "A1"
  std::map<std::string, std::string> hyperlinks;  // reference to target address
  std::vector<double> widths;                     // of columns A, B, ... as set
  int frozen_rows = 0;
};

// Throws std::runtime_error when the bytes are no workbook with a first sheet.
SheetParts read_sheet_parts(const std::string& workbook);

// "A1" for row 0, column 0.
std::string cell_reference(size_t row, size_t column);

}  // namespace parvela::listings::workbook::testing
