#include "table/text_form.h"

#include <type_traits>

#include "table/number_text.h"

namespace parvela::table {

std::string cell_text(const Cell& cell) {
  switch (cell.kind()) {
    case CellKind::missing: return "nan";
    case CellKind::integer: return integer_text(cell.integer());
    case CellKind::real: return real_text(cell.real());
    case CellKind::text: return std::string(cell.text());
    case CellKind::date_time: return date_time_text(cell.date_time());
    case CellKind::boolean: return cell.boolean() ? "True" : "False";
  }
  return "nan";
}

namespace {

// Number texts are ASCII, so they go straight into a store of their own.
template <typename Number>
Column number_texts(std::span<const Number> numbers) {
  std::vector<Cell> cells;
  cells.reserve(numbers.size());
  TextStore store;
  NumberBuffer buffer;
  for (Number v : numbers) {
    if constexpr (std::is_same_v<Number, int64_t>) {
      cells.push_back(Cell::of_text(store.add(integer_text(v, buffer))));
    } else {
      cells.push_back(Cell::of_text(store.add(real_text(v, buffer))));
    }
  }
  return Column::mixed(std::move(cells), store.chunks(), Utf8::valid);
}

}  // namespace

Column to_text(const Column& column) {
  if (column.kind() == ColumnKind::integer) return number_texts(column.integer_values());
  if (column.kind() == ColumnKind::real) return number_texts(column.real_values());
  ColumnBuilder builder(column.size());
  builder.start_as(ColumnKind::mixed);
  builder.share_chunks_of(column);
  for (size_t r = 0; r < column.size(); ++r) {
    Cell c = column.cell(r);
    c.kind() == CellKind::text ? builder.append_shared(c) : builder.append_text(cell_text(c));
  }
  return std::move(builder).finish();
}

}  // namespace parvela::table
