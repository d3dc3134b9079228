// A table: uniquely named columns in order, all of one length, and one
// integer label per row. Tables are values; a copy is independent of its
// source (text chunks are immutable and shared). A table without rows or
// without columns is empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "table/column.h"
#include "table/column_name.h"
#include "table/table_error.h"

namespace parvela::table {

struct NamedColumn {
  ColumnName name;
  Column column;
};

class Table {
 public:
  Table() = default;  // no columns, no rows
  // Rows labelled 0..n-1. Fails on columns of different lengths or a name
  // that occurs twice.
  explicit Table(std::vector<NamedColumn> columns);
  // The same with given labels (one per row).
  Table(std::vector<NamedColumn> columns, std::vector<int64_t> labels);

  size_t row_count() const { return labels_.size(); }
  size_t column_count() const { return columns_.size(); }
  bool empty() const { return labels_.empty() || columns_.empty(); }

  const std::vector<NamedColumn>& columns() const { return columns_; }
  // The columns moved out, leaving the table without columns or rows.
  std::vector<NamedColumn> release_columns() &&;
  std::span<const int64_t> labels() const { return labels_; }
  bool has_column(const ColumnName& name) const { return find(name) != nullptr; }
  // Fails when the column is absent.
  const Column& column(const ColumnName& name) const;
  const Column* find(const ColumnName& name) const;
  // The columns of `names` in that order, every column when `names` is
  // empty; fails when one is absent.
  std::vector<const Column*> columns_named(const std::vector<ColumnName>& names) const;
  // Replaces the column of that name in its place, or appends a new one.
  // Fails when its length is not the row count (a table without columns
  // takes the length of the first column and labels 0..n-1).
  void set_column(const ColumnName& name, Column column);

  // The rows at `rows` in that order, with their labels.
  Table take_rows(std::span<const size_t> rows) const;

 private:
  void check_shape() const;

  std::vector<NamedColumn> columns_;
  std::vector<int64_t> labels_;
};

}  // namespace parvela::table
