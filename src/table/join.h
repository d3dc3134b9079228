// Joins on every column name two tables share. Key cells match when equal:
// numbers by value, texts byte for byte, missing matches missing, a text
// never matches a number. Columns: the left table's in order, then the right
// table's others in order. Rows are labelled 0..n-1; right-only (left join)
// or left-only (right join) columns get missing cells where nothing matched.
// Fails when the tables share no column, or a shared column holds numbers on
// one side and texts on the other.
#pragma once

#include "table/join_index.h"
#include "table/table.h"

namespace parvela::table {

// For each left row in order, one row per matching right row in right order,
// or one row with missing right-only cells.
Table left_join(const Table& left, const Table& right);

// The same, with `right_index` made from `right` when it is on the columns
// the tables share (an index on other columns is passed over). Fails when it
// is on them but not of a table of right's size.
Table left_join(const Table& left, const Table& right, const JoinIndex& right_index);

// The same with the sides exchanged: right rows set the order, their matches
// follow in left order; the column order stays left first.
Table right_join(const Table& left, const Table& right);

}  // namespace parvela::table
