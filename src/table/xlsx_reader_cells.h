// The cells of a worksheet part, with shared strings, styles and the date
// system resolved into cell values.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table/cell.h"
#include "table/text_store.h"

namespace parvela::table {

// The texts of a shared-strings part in order, rich-text runs joined, copied
// into `store`. Throws TableError for a text that is not valid UTF-8.
std::vector<std::string_view> read_shared_strings(const pugi::xml_document& part, TextStore& store);

struct SheetContext {
  std::vector<std::string_view> shared_strings;
  std::vector<bool> date_styles;  // by style index
  bool date1904 = false;
};

// A cell reference such as "C7", both parts from 1. Throws TableError past
// the sheet's limits (XFD1048576) or when malformed.
struct CellReference {
  uint32_t row;
  uint32_t column;
};
CellReference parse_reference(std::string_view reference);
// A row number of a <row r="..."> attribute, checked the same way.
uint32_t parse_row_number(std::string_view digits);

// The parts of one <c> element, as the sheet scanner collects them.
struct RawCell {
  std::string_view type;         // the t attribute
  unsigned style = 0;            // the s attribute
  std::string_view value;        // the text of <v>
  std::string_view inline_text;  // item_text of <is>
  std::string_view reference;    // for error texts
};

// Turns raw cells into values. Error cells and empty texts give missing
// cells. Throws TableError for a shared-string index out of range or a
// numeric cell that holds no number. Texts of the sheet are copied into the
// store.
class CellValues {
 public:
  CellValues(const SheetContext& context, TextStore& store) : context_(context), store_(store) {}
  Cell value(const RawCell& raw) const;

 private:
  Cell text_cell(std::string_view text) const;
  Cell shared_string(const RawCell& raw) const;
  Cell number(const RawCell& raw) const;

  const SheetContext& context_;
  TextStore& store_;
};

// Appends a workbook text to `out` with its _xHHHH_ escapes resolved.
void append_workbook_text(std::string& out, std::string_view text);

// An element name without its namespace prefix ("x:c" is "c").
std::string_view local_name(const char* name);

// The text of a string item (<si> or <is>): its own <t> and the <t> of each
// rich-text run, escapes resolved; phonetic hints are not part of it.
std::string item_text(pugi::xml_node item);

}  // namespace parvela::table
