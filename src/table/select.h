// Keeping and dropping rows. Survivors keep their order and labels.
#pragma once

#include <vector>

#include "table/condition.h"
#include "table/table.h"

namespace parvela::table {

// The rows whose condition holds; fails when the condition is not one per row.
Table filter(const Table& table, const Condition& condition);

// The rows without a missing cell in `names` (in every column when empty).
Table drop_incomplete(const Table& table, const std::vector<ColumnName>& names = {});

enum class Keep { first, last };

// One row of each set of rows equal in `names` (every column when empty;
// missing equals missing): the earliest or the latest.
Table drop_duplicates(const Table& table, const std::vector<ColumnName>& names, Keep keep);

// For each row, the earliest row equal to it in `names` (itself when it is
// the first of its kind): two rows are equal in `names` exactly when these
// agree, so the rows of any subset can be thinned without comparing cells.
std::vector<size_t> first_of_kind(const Table& table, const std::vector<ColumnName>& names);

}  // namespace parvela::table
