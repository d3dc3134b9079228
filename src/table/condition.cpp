/*
 * Evaluates comparisons and membership row by row into conditions of one byte per row. compare
 * takes a typed loop when a numeric column meets a number and otherwise goes through
 * compare_cells, which settles missing cells and unlike kinds before ordered applies the operator.
 */
#include "table/condition.h"

#include <algorithm>

#include "table/cell_order.h"
#include "table/number_view.h"
#include "table/table_error.h"

namespace parvela::table {

Condition::Condition(std::vector<uint8_t> rows) : rows_(std::move(rows)) {
  // Bytes must be exactly 0 or 1: count looks for 1, and the bitwise and below would make 2 and 1
  // give 0.
  for (uint8_t& r : rows_) r = r != 0;
}

size_t Condition::count() const { return static_cast<size_t>(std::count(rows_.begin(), rows_.end(), 1)); }

Condition operator&&(const Condition& a, const Condition& b) {
  if (a.size() != b.size()) throw TableError("conditions of different lengths");
  std::vector<uint8_t> out(a.size());
  for (size_t r = 0; r < out.size(); ++r) out[r] = a.rows_[r] & b.rows_[r];
  return Condition(std::move(out));
}

namespace {

bool comparable(const Cell& a, const Cell& b) {
  if (a.is_number() && b.is_number()) return true;
  return a.kind() == b.kind() && a.kind() != CellKind::missing;
}

// A NaN on either side makes each of these comparisons false, so a missing real needs no test of
// its own in a loop over doubles.
template <typename T>
bool ordered(T x, Comparison op, T y) {
  switch (op) {
    case Comparison::less: return x < y;
    case Comparison::less_equal: return x <= y;
    case Comparison::greater: return x > y;
    case Comparison::greater_equal: return x >= y;
    case Comparison::equal: return x == y;
  }
  return false;
}

bool compare_cells(const Cell& a, Comparison op, const Cell& b) {
  if (a.is_missing() || b.is_missing()) return false;
  // Unlike kinds come here unless both are numbers. The error waits for a row with both cells
  // present, so a column of only missing cells gives false throughout.
  if (!comparable(a, b)) {
    if (op == Comparison::equal) return false;
    throw TableError("cannot order a text against a number");
  }
  // Kept apart from the doubles below, which can round large integers into equality.
  if (a.kind() == CellKind::integer && b.kind() == CellKind::integer) return ordered(a.integer(), op, b.integer());
  if (a.is_number()) return ordered(a.number(), op, b.number());
  return ordered(compare_keys(a, b), op, 0);
}

}  // namespace

Condition compare(const Column& column, Comparison op, const Value& value) {
  // Number columns against a number are the hot path of every search.
  if (column.kind() == ColumnKind::integer && value.kind() == CellKind::integer) {
    std::span<const int64_t> v = column.integer_values();
    int64_t y = value.integer();
    return Condition::where(v.size(), [&](size_t r) { return ordered(v[r], op, y); });
  }
  if (column.is_numeric() && value.is_number()) {
    NumberView v(column);
    double y = value.number();
    return Condition::where(column.size(), [&](size_t r) { return ordered(v[r], op, y); });
  }
  Cell y = value.cell();
  return Condition::where(column.size(), [&](size_t r) { return compare_cells(column.cell(r), op, y); });
}

Condition compare(const Column& a, Comparison op, const Column& b) {
  if (a.size() != b.size()) throw TableError("columns of different lengths");
  return Condition::where(a.size(), [&](size_t r) { return compare_cells(a.cell(r), op, b.cell(r)); });
}

Condition is_one_of(const Column& column, const std::vector<Value>& values) {
  std::vector<Cell> cells;
  // Missing values are dropped, so the list {missing, 3} holds only where the cell equals 3, and
  // an empty list holds nowhere.
  for (const Value& v : values)
    if (!v.is_missing()) cells.push_back(v.cell());
  return Condition::where(column.size(), [&](size_t r) {
    Cell c = column.cell(r);
    if (c.is_missing()) return false;
    return std::any_of(cells.begin(), cells.end(), [&](const Cell& v) { return same_key(c, v); });
  });
}

}  // namespace parvela::table
