// Filling and assigning cells. Each returns a new column (or changes one
// column of a table) and widens kinds as the new cells require; a column
// never narrows.
#pragma once

#include "table/condition.h"
#include "table/table.h"

namespace parvela::table {

// Missing cells become `value`; other cells stay.
Column fill_missing(const Column& column, const Value& value);

// Cells whose whole value equals `from` (numbers by value) become `to`.
Column replace_value(const Column& column, const Value& from, const Value& to);

// `value` where the condition holds, the current cell elsewhere.
Column choose(const Condition& condition, const Value& value, const Column& current);

// Column `name` becomes `value` in the rows where the condition holds; a new
// column is missing in the other rows.
void set_where(Table& table, const ColumnName& name, const Condition& condition, const Value& value);
// The same with the value taken from `source`, a column of the same table.
void set_where(Table& table, const ColumnName& name, const Condition& condition, const Column& source);

}  // namespace parvela::table
