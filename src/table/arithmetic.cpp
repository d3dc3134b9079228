/*
 * Computes a new column from two operands, each a column or a constant repeated for every row. The
 * three overloads wrap their arguments as Operands and meet in run, which checks the constants,
 * settles the result kind and calls compute. Real results from number columns and constants are
 * computed in a plain loop over doubles; everything else goes cell by cell through cell_result,
 * which keeps integers exact and throws on a cell that is not a number.
 */
#include "table/arithmetic.h"

#include <cmath>

#include "table/number_view.h"
#include "table/table_error.h"

namespace parvela::table {

namespace {

int64_t integer_result(int64_t x, Arithmetic op, int64_t y) {
  // Unsigned arithmetic wraps modulo 2^64 where signed overflow would be undefined: the largest
  // int64_t plus 1 gives the smallest.
  auto ux = static_cast<uint64_t>(x), uy = static_cast<uint64_t>(y);
  switch (op) {
    case Arithmetic::plus: return static_cast<int64_t>(ux + uy);
    case Arithmetic::minus: return static_cast<int64_t>(ux - uy);
    // Stands for times; cell_result sends divide to real_result instead.
    default: return static_cast<int64_t>(ux * uy);
  }
}

double real_result(double x, Arithmetic op, double y) {
  switch (op) {
    case Arithmetic::plus: return x + y;
    case Arithmetic::minus: return x - y;
    case Arithmetic::times: return x * y;
    case Arithmetic::divide: return x / y;  // IEEE: x/0 is +-inf, 0/0 NaN (missing)
  }
  return NAN;
}

void check_operand(const Cell& c) {
  if (!c.is_missing() && !c.is_number()) throw TableError("arithmetic on a cell that is not a number");
}

Cell cell_result(const Cell& a, Arithmetic op, const Cell& b) {
  check_operand(a);
  check_operand(b);
  if (a.is_missing() || b.is_missing()) return Cell();
  if (a.kind() == CellKind::integer && b.kind() == CellKind::integer && op != Arithmetic::divide)
    return Cell::of_integer(integer_result(a.integer(), op, b.integer()));
  return Cell::of_real(real_result(a.number(), op, b.number()));
}

// Operands handed out cell by cell; a constant repeats for every row.
struct Operand {
  // Null marks a constant operand; otherwise `constant` stays missing and is not read for rows.
  const Column* column = nullptr;
  Cell constant;
  Cell at(size_t row) const { return column ? column->cell(row) : constant; }
  bool is_real_column() const { return column && column->kind() == ColumnKind::real; }
};

template <typename X, typename Y>
Column reals_of(X x, Arithmetic op, Y y, size_t rows) {
  std::vector<double> out(rows);
  for (size_t r = 0; r < rows; ++r) out[r] = real_result(x(r), op, y(r));
  return Column::reals(std::move(out));
}

// Number columns and constants giving reals are most of the work (areas,
// rents, costs per area); they are read as doubles without the per-cell
// dispatch. A missing cell reads as NaN and so gives a missing result.
Column real_fast_path(const Operand& a, Arithmetic op, const Operand& b, size_t rows) {
  auto numbers = [](const Column& c) { return [v = NumberView(c)](size_t r) { return v[r]; }; };
  auto constant = [](const Cell& c) { return [v = c.number()](size_t) { return v; }; };
  if (a.column && b.column) return reals_of(numbers(*a.column), op, numbers(*b.column), rows);
  if (a.column) return reals_of(numbers(*a.column), op, constant(b.constant), rows);
  // Here b must be a column: each overload passes at least one.
  return reals_of(constant(a.constant), op, numbers(*b.column), rows);
}

bool is_number(const Operand& o) { return o.column ? o.column->is_numeric() : o.constant.is_number(); }

Column compute(const Operand& a, Arithmetic op, const Operand& b, size_t rows, ColumnKind widest) {
  // A missing constant is not a number, so it takes the slower loop below, which gives missing
  // cells.
  if (widest == ColumnKind::real && is_number(a) && is_number(b)) return real_fast_path(a, op, b, rows);
  ColumnBuilder builder(rows);
  if (widest == ColumnKind::real) builder.start_as(ColumnKind::real);
  for (size_t r = 0; r < rows; ++r) builder.append(cell_result(a.at(r), op, b.at(r)));
  return std::move(builder).finish();
}

// Real when the operator, a real column or a non-integer constant already decides it. Integer only
// means undecided: a mixed column lands there too, and compute then lets the builder follow the
// cells it is given.
ColumnKind widest_kind(const Operand& a, const Operand& b, Arithmetic op) {
  bool real = op == Arithmetic::divide || a.is_real_column() || b.is_real_column() ||
              (!a.column && a.constant.kind() != CellKind::integer) ||
              (!b.column && b.constant.kind() != CellKind::integer);
  return real ? ColumnKind::real : ColumnKind::integer;
}

Column run(const Operand& a, Arithmetic op, const Operand& b, size_t rows) {
  // Checked ahead of the rows, so a text constant fails even on an empty column. Beside a column
  // the constant is missing and passes.
  check_operand(a.constant);
  check_operand(b.constant);
  return compute(a, op, b, rows, widest_kind(a, b, op));
}

}  // namespace

Column arithmetic(const Column& a, Arithmetic op, const Column& b) {
  // The row count is taken from a alone, so b must match it.
  if (a.size() != b.size()) throw TableError("columns of different lengths");
  return run(Operand{&a, {}}, op, Operand{&b, {}}, a.size());
}

Column arithmetic(const Column& a, Arithmetic op, const Value& b) {
  return run(Operand{&a, {}}, op, Operand{nullptr, b.cell()}, a.size());
}

Column arithmetic(const Value& a, Arithmetic op, const Column& b) {
  return run(Operand{nullptr, a.cell()}, op, Operand{&b, {}}, b.size());
}

}  // namespace parvela::table
