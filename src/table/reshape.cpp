/*
 * Builds new tables from the columns of a given one. Each function gathers a list of named columns
 * and hands it to the Table constructor together with row labels, which are copied from the source
 * except in renumber. Only the select_columns overload for an expiring table moves columns; the
 * others copy them and leave their source as it was.
 */
#include "table/reshape.h"

#include <algorithm>
#include <numeric>

namespace parvela::table {

namespace {

std::vector<int64_t> labels_of(const Table& table) { return {table.labels().begin(), table.labels().end()}; }

}  // namespace

Table select_columns(const Table& table, const std::vector<ColumnName>& names) {
  std::vector<NamedColumn> columns;
  for (const ColumnName& name : names) columns.push_back({name, table.column(name)});
  return Table(std::move(columns), labels_of(table));
}

Table select_columns(Table&& table, const std::vector<ColumnName>& names) {
  // Taken before release_columns, which empties the table it is called on.
  std::vector<int64_t> labels = labels_of(table);
  std::vector<NamedColumn> all = std::move(table).release_columns();
  std::vector<NamedColumn> columns;
  for (const ColumnName& name : names) {
    auto found = std::find_if(all.begin(), all.end(), [&](const NamedColumn& c) { return c.name == name; });
    if (found == all.end()) throw TableError("no column " + name.display());
    columns.push_back(std::move(*found));
  }
  return Table(std::move(columns), std::move(labels));
}

Table reframe(const Table& table, const std::vector<ColumnName>& names) {
  std::vector<NamedColumn> columns;
  for (const ColumnName& name : names) {
    const Column* c = table.find(name);
    columns.push_back({name, c ? *c : Column::all_missing(table.row_count())});
  }
  return Table(std::move(columns), labels_of(table));
}

Table rename_column(const Table& table, const ColumnName& from, const ColumnName& to) {
  // Called only for its failure: without it, an absent name would match nothing below and give
  // back an unchanged table.
  table.column(from);
  std::vector<NamedColumn> columns = table.columns();
  for (NamedColumn& c : columns)
    if (c.name == from) c.name = to;
  return Table(std::move(columns), labels_of(table));
}

Table drop_columns(const Table& table, const std::vector<ColumnName>& names) {
  // Checks every name first, as the filter below would pass over an absent one in silence.
  for (const ColumnName& name : names) table.column(name);
  std::vector<NamedColumn> columns;
  for (const NamedColumn& c : table.columns())
    if (std::find(names.begin(), names.end(), c.name) == names.end()) columns.push_back(c);
  return Table(std::move(columns), labels_of(table));
}

Table renumber(const Table& table) {
  std::vector<int64_t> labels(table.row_count());
  std::iota(labels.begin(), labels.end(), int64_t{0});
  return Table(table.columns(), std::move(labels));
}

}  // namespace parvela::table
