/*
 * Casts whole columns cell by cell, returning the input as it is when its kind already fits.
 * to_integer and to_real are strict: integer_of and real_of end in cannot_cast, which throws, when
 * a cell does not convert. to_number makes such cells missing instead. Both ways strip blanks from
 * a text before reading it.
 */
#include "table/casts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "table/blanks.h"
#include "table/number_text.h"
#include "table/table_error.h"
#include "table/text_form.h"

namespace parvela::table {

namespace {

[[noreturn]] void cannot_cast(const Cell& cell, const char* to) {
  std::string what = cell.kind() == CellKind::text ? "\"" + std::string(cell.text()) + "\"" : cell_text(cell);
  throw TableError("cannot cast " + what + " to " + to);
}

int64_t truncated(const Cell& cell) {
  // Truncation comes before the range test. The lower bound itself is accepted because -2^63 fits
  // an int64_t; the test must precede the cast, which is undefined for values out of range.
  double v = std::trunc(cell.real());
  // 2^63 is exact as a double; anything at or beyond it does not fit.
  if (!std::isfinite(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0) cannot_cast(cell, "integer");
  return static_cast<int64_t>(v);
}

int64_t integer_of(const Cell& cell) {
  switch (cell.kind()) {
    case CellKind::integer: return cell.integer();
    case CellKind::real: return truncated(cell);
    case CellKind::text:
      if (auto v = read_whole_number(without_blanks(cell.text()))) return *v;
      break;
    // A missing cell ends here and fails too, since a column of plain integers cannot hold one.
    default: break;
  }
  cannot_cast(cell, "integer");
}

double real_of(const Cell& cell) {
  switch (cell.kind()) {
    case CellKind::missing: return NAN;
    case CellKind::integer:
    case CellKind::real: return cell.number();
    case CellKind::text:
      if (auto v = read_decimal_number(without_blanks(cell.text()))) return *v;
      break;
    default: break;
  }
  cannot_cast(cell, "real");
}

}  // namespace

Column to_integer(const Column& column) {
  if (column.kind() == ColumnKind::integer) return column;
  std::vector<int64_t> out(column.size());
  for (size_t r = 0; r < out.size(); ++r) out[r] = integer_of(column.cell(r));
  return Column::integers(std::move(out));
}

Column to_real(const Column& column) {
  if (column.kind() == ColumnKind::real) return column;
  std::vector<double> out(column.size());
  for (size_t r = 0; r < out.size(); ++r) out[r] = real_of(column.cell(r));
  return Column::reals(std::move(out));
}

Column to_number(const Column& column) {
  if (column.is_numeric()) return column;
  ColumnBuilder builder(column.size());
  for (size_t r = 0; r < column.size(); ++r) {
    Cell c = column.cell(r);
    if (c.is_number()) {
      builder.append(c);
    } else if (c.kind() != CellKind::text) {
      builder.append_missing();
    } else if (auto whole = read_whole_number(without_blanks(c.text()))) {
      // Tried before the decimal reading, so "3" arrives as an integer while "3.5" falls through
      // to the next branch.
      builder.append_integer(*whole);
    } else if (auto v = read_decimal_number(without_blanks(c.text()))) {
      builder.append_real(*v);
    } else {
      builder.append_missing();
    }
  }
  // Nothing but missing cells (or no cells) still gives a number column.
  if (column.size() == 0) return Column::reals({});
  return std::move(builder).finish();
}

Column round_one_decimal(const Column& column) {
  if (column.kind() == ColumnKind::integer) return column;
  std::vector<double> out(column.size());
  for (size_t r = 0; r < out.size(); ++r) {
    Cell c = column.cell(r);
    if (!c.is_missing() && !c.is_number()) cannot_cast(c, "a rounded number");
    // Scaling happens in doubles, so the product may land on a tie: 0.15 * 10 gives 1.5, which
    // rounds to 2 and returns 0.2. The overload for a single double gives 0.1 for the same input.
    out[r] = c.is_missing() ? NAN : std::nearbyint(c.number() * 10) / 10;
  }
  return Column::reals(std::move(out));
}

double round_one_decimal(double v) {
  if (!std::isfinite(v)) return v;
  // printf rounds the exact binary value, ties to even; reading it back gives
  // the nearest double.
  char buf[400];
  // The largest double has 309 digits before the point, so sign, point, decimal and terminator
  // still fit the buffer.
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return std::strtod(buf, nullptr);
}

}  // namespace parvela::table
