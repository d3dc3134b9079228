// The cells of a worksheet part, with shared strings, styles and the date
// system resolved into cell values.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

#include "table/cell.h"
#include "table/text_store.h"

namespace parvela::table {

// The texts of a shared-strings part in order, rich-text runs joined, copied
// into `store`. Throws TableError for a text that is not valid UTF-8.
std::vector<std::string_view> read_shared_strings(const pugi::xml_document& part, TextStore& store);

struct XlsxCell {
  uint32_t row = 0;     // from 0
  uint32_t column = 0;  // from 0
  Cell cell;
};

struct SheetContext {
  std::vector<std::string_view> shared_strings;
  std::vector<bool> date_styles;  // by style index
  bool date1904 = false;
};

// Every non-empty cell of the worksheet, placed by its reference (or after
// its left neighbour when it has none). Error cells and empty texts are
// left out as missing. Throws TableError for a reference past the sheet's
// limits (XFD1048576), a shared-string index out of range, or a numeric cell
// that holds no number. Inline texts are copied into `store`.
std::vector<XlsxCell> read_sheet_cells(const pugi::xml_document& sheet, const SheetContext& context,
                                       TextStore& store);

}  // namespace parvela::table
