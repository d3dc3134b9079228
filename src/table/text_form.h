// The text form of cells. The kind of a cell decides it, and the kind of a
// column decides the kind of its cells: a whole-number deposit of 5000 is
// "5000" in an integer column and "5000.0" in a real one.
//   text       as it is
//   integer    decimal digits, "-" when negative
//   real       shortest round-trip decimal with a point ("5000.0"), exponent
//              form at magnitudes of 1e16 and above or below 1e-4 ("1e-05")
//   date-time  "YYYY-MM-DD HH:MM:SS", ".ffffff" after it when not whole seconds
//   Boolean    "True" / "False"
//   missing    "nan"
#pragma once

#include <string>

#include "table/column.h"

namespace parvela::table {

std::string cell_text(const Cell& cell);
inline std::string value_text(const Value& value) { return cell_text(value.cell()); }

// A mixed column holding the text form of every cell.
Column to_text(const Column& column);

}  // namespace parvela::table
