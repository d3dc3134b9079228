#include "table/assignment.h"

#include <cmath>

#include "table/cell_order.h"

namespace parvela::table {

namespace {

// Rebuilds `current` row by row, taking `replacement(row)` where `replace(row)`
// holds; the result starts at the current kind so it can only widen.
template <typename Replace, typename Replacement>
Column rebuilt(const Column& current, Replace&& replace, Replacement&& replacement) {
  ColumnBuilder builder(current.size());
  builder.start_as(current.kind());
  builder.share_chunks_of(current);
  for (size_t r = 0; r < current.size(); ++r) {
    if (replace(r)) {
      builder.append(replacement(r));
    } else {
      builder.append_shared(current.cell(r));
    }
  }
  return std::move(builder).finish();
}

void check_fits(const Condition& condition, size_t rows) {
  if (condition.size() != rows) throw TableError("condition does not fit the column");
}

// Column `name` of the table, or a column of missing cells when it is new.
Column current_or_missing(const Table& table, const ColumnName& name) {
  const Column* current = table.find(name);
  return current ? *current : Column::all_missing(table.row_count());
}

}  // namespace

Column fill_missing(const Column& column, const Value& value) {
  Cell v = value.cell();
  // A real column filled with a number stays real: its missing cells are
  // NaNs to overwrite, and no cell needs rebuilding.
  if (column.kind() == ColumnKind::real && v.is_number()) {
    std::vector<double> values(column.real_values().begin(), column.real_values().end());
    for (double& x : values)
      if (std::isnan(x)) x = v.number();
    return Column::reals(std::move(values));
  }
  return rebuilt(
      column, [&](size_t r) { return column.is_missing(r); }, [&](size_t) { return v; });
}

Column replace_value(const Column& column, const Value& from, const Value& to) {
  Cell x = from.cell(), y = to.cell();
  return rebuilt(
      column, [&](size_t r) { return same_key(column.cell(r), x); }, [&](size_t) { return y; });
}

Column choose(const Condition& condition, const Value& value, const Column& current) {
  check_fits(condition, current.size());
  Cell v = value.cell();
  return rebuilt(
      current, [&](size_t r) { return condition[r]; }, [&](size_t) { return v; });
}

void set_where(Table& table, const ColumnName& name, const Condition& condition, const Value& value) {
  table.set_column(name, choose(condition, value, current_or_missing(table, name)));
}

void set_where(Table& table, const ColumnName& name, const Condition& condition, const Column& source) {
  check_fits(condition, table.row_count());
  if (source.size() != table.row_count()) throw TableError("source column does not fit the table");
  // The source's texts are copied: a rebuilt column shares only its own chunks.
  table.set_column(name, rebuilt(
                             current_or_missing(table, name), [&](size_t r) { return condition[r]; },
                             [&](size_t r) { return source.cell(r); }));
}

}  // namespace parvela::table
