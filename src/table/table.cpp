/*
 * Keeps the named columns beside one vector of row labels, whose length alone is the row count.
 * Both constructors end in check_shape, and set_column checks the length before it touches a
 * column, so lengths and names stay consistent afterwards. Lookups scan the columns in order and
 * hand out pointers into columns_, which hold only until the columns are changed or moved.
 */
#include "table/table.h"

#include <numeric>
#include <string>

namespace parvela::table {

namespace {

std::vector<int64_t> renumbered(size_t rows) {
  std::vector<int64_t> labels(rows);
  std::iota(labels.begin(), labels.end(), int64_t{0});
  return labels;
}

size_t common_length(const std::vector<NamedColumn>& columns) {
  return columns.empty() ? 0 : columns.front().column.size();
}

}  // namespace

// The rows are counted from the member, since the parameter has been moved from by then; this
// needs columns_ to be declared before labels_.
Table::Table(std::vector<NamedColumn> columns)
    : columns_(std::move(columns)), labels_(renumbered(common_length(columns_))) {
  check_shape();
}

Table::Table(std::vector<NamedColumn> columns, std::vector<int64_t> labels)
    : columns_(std::move(columns)), labels_(std::move(labels)) {
  check_shape();
}

void Table::check_shape() const {
  size_t rows = common_length(columns_);
  ColumnNameSet names;
  for (const NamedColumn& c : columns_) {
    if (c.column.size() != rows) throw TableError("columns of different lengths");
    if (!names.insert(c.name)) throw TableError("duplicate column " + c.name.display());
  }
  // Without columns any number of labels passes, so such a table can still have rows.
  if (!columns_.empty() && labels_.size() != rows) throw TableError("one label per row needed");
}

const Column* Table::find(const ColumnName& name) const {
  for (const NamedColumn& c : columns_)
    if (c.name == name) return &c.column;
  return nullptr;
}

std::vector<NamedColumn> Table::release_columns() && {
  std::vector<NamedColumn> columns = std::move(columns_);
  columns_.clear();
  // row_count() reads labels_ alone, so the labels have to go with the columns.
  labels_.clear();
  return columns;
}

const Column& Table::column(const ColumnName& name) const {
  if (const Column* c = find(name)) return *c;
  throw TableError("no column " + name.display());
}

std::vector<const Column*> Table::columns_named(const std::vector<ColumnName>& names) const {
  std::vector<const Column*> out;
  if (names.empty()) {
    for (const NamedColumn& c : columns_) out.push_back(&c.column);
  } else {
    for (const ColumnName& name : names) out.push_back(&column(name));
  }
  return out;
}

void Table::set_column(const ColumnName& name, Column column) {
  if (columns_.empty() && labels_.empty()) labels_ = renumbered(column.size());
  if (column.size() != labels_.size()) throw TableError("column " + name.display() + " has the wrong length");
  for (NamedColumn& c : columns_) {
    if (c.name == name) {
      c.column = std::move(column);
      return;
    }
  }
  columns_.push_back({name, std::move(column)});
}

// An index may occur twice, and its label with it: labels 10, 11, 12 taken at {2, 0, 2} become 12,
// 10, 12. Indices must be below row_count(), as labels_[r] does not check them.
Table Table::take_rows(std::span<const size_t> rows) const {
  std::vector<NamedColumn> columns;
  columns.reserve(columns_.size());
  for (const NamedColumn& c : columns_) columns.push_back({c.name, c.column.take(rows)});
  std::vector<int64_t> labels;
  labels.reserve(rows.size());
  for (size_t r : rows) labels.push_back(labels_[r]);
  return Table(std::move(columns), std::move(labels));
}

}  // namespace parvela::table
