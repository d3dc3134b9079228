#include "table/text_form.h"

#include <bit>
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
// Amounts repeat (rents in steps of 5, deposits in hundreds), so the texts
// of recent values are kept (4096 slots, about 100 kilobytes) and shared
// by the rows that repeat them.
template <typename Number>
Column number_texts(std::span<const Number> numbers) {
  struct Recent {
    uint64_t bits = 0;
    std::string_view text;  // empty: no value yet
  };
  std::vector<Recent> recent(4096);
  std::vector<Cell> cells;
  cells.reserve(numbers.size());
  TextStore store;
  NumberBuffer buffer;
  for (Number v : numbers) {
    const auto bits = std::bit_cast<uint64_t>(v);
    Recent& slot = recent[(bits * 0x9e3779b97f4a7c15ULL) >> 52];
    if (slot.text.empty() || slot.bits != bits) {
      if constexpr (std::is_same_v<Number, int64_t>) {
        slot = {bits, store.add(integer_text(v, buffer))};
      } else {
        slot = {bits, store.add(real_text(v, buffer))};
      }
    }
    cells.push_back(Cell::of_text(slot.text));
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
