/*
 * Converts between Cell and the self-contained Value, and decides when two cells hold the same
 * value. A text is copied on the way into a Value; the Cell handed back points into the Value's
 * own string.
 */
#include "table/cell.h"

namespace parvela::table {

Value::Value(double v) {
  // NaN leaves the variant at its first alternative, so the value is missing rather than a real.
  if (!std::isnan(v)) data_ = v;
}

Value::Value(const Cell& cell) {
  switch (cell.kind()) {
    case CellKind::missing: break;
    case CellKind::integer: data_ = cell.integer(); break;
    case CellKind::real: data_ = cell.real(); break;
    case CellKind::text: data_ = std::string(cell.text()); break;
    case CellKind::date_time: data_ = cell.date_time(); break;
    case CellKind::boolean: data_ = cell.boolean(); break;
  }
}

Cell Value::cell() const {
  switch (kind()) {
    case CellKind::missing: return Cell();
    case CellKind::integer: return Cell::of_integer(integer());
    case CellKind::real: return Cell::of_real(real());
    case CellKind::text: return Cell::of_text(text());
    case CellKind::date_time: return Cell::of_date_time(date_time());
    case CellKind::boolean: return Cell::of_boolean(boolean());
  }
  return Cell();
}

namespace {

// Exact: an integer beyond 2^53 does not equal the real it would round to.
bool integer_equals_real(int64_t i, double r) {
  // The range is tested before the cast, which would be undefined outside int64_t. The integer
  // 2^53 + 1 differs from the real 2^53 here, although converting it to a double would round it to
  // just that.
  return r == std::trunc(r) && r >= -9223372036854775808.0 && r < 9223372036854775808.0 && static_cast<int64_t>(r) == i;
}

}  // namespace

bool Value::same_value(const Cell& a, const Cell& b) {
  if (a.is_number() && b.is_number()) {
    if (a.kind() == CellKind::integer && b.kind() == CellKind::integer) return a.integer() == b.integer();
    if (a.kind() == CellKind::integer) return integer_equals_real(a.integer(), b.real());
    if (b.kind() == CellKind::integer) return integer_equals_real(b.integer(), a.real());
    return a.real() == b.real();
  }
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case CellKind::missing: return true;
    case CellKind::text: return a.text() == b.text();
    case CellKind::date_time: return a.date_time() == b.date_time();
    case CellKind::boolean: return a.boolean() == b.boolean();
    default: return false;
  }
}

}  // namespace parvela::table
