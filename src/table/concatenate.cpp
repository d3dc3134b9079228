#include "table/concatenate.h"

namespace parvela::table {

namespace {

// A table without columns has no cells to give, whatever its labels say.
size_t rows_given(const Table& t) { return t.column_count() == 0 ? 0 : t.row_count(); }

// A header-only file must not add columns, or reorder them, in a table
// built from several files: only tables with rows name columns.
std::vector<ColumnName> union_of_names(std::span<const Table> tables) {
  std::vector<ColumnName> names;
  ColumnNameSet seen;
  for (const Table& t : tables) {
    if (rows_given(t) == 0) continue;
    for (const NamedColumn& c : t.columns())
      if (seen.insert(c.name)) names.push_back(c.name);
  }
  return names;
}

size_t total_rows(std::span<const Table> tables) {
  size_t rows = 0;
  for (const Table& t : tables) rows += rows_given(t);
  return rows;
}

Column concatenated_column(std::span<const Table> tables, const ColumnName& name, size_t rows) {
  ColumnBuilder builder(rows);
  for (const Table& t : tables) {
    if (rows_given(t) == 0) continue;
    if (const Column* c = t.find(name)) {
      builder.append_column(*c);
    } else {
      for (size_t r = 0; r < t.row_count(); ++r) builder.append_missing();
    }
  }
  return std::move(builder).finish();
}

}  // namespace

Table concatenate(const std::vector<Table>& tables, Labels labels) {
  size_t rows = total_rows(tables);
  std::vector<NamedColumn> columns;
  for (const ColumnName& name : union_of_names(tables))
    columns.push_back({name, concatenated_column(tables, name, rows)});
  if (labels == Labels::renumber) return Table(std::move(columns));
  std::vector<int64_t> kept;
  kept.reserve(rows);
  for (const Table& t : tables)
    if (rows_given(t) > 0) kept.insert(kept.end(), t.labels().begin(), t.labels().end());
  return Table(std::move(columns), std::move(kept));
}

}  // namespace parvela::table
