#include "table/text_form.h"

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

Column to_text(const Column& column) {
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
