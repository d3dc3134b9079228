// Concatenation: the rows of each table in turn. Columns are the union of
// the names of the tables with rows, in order of first appearance; a row
// gets a missing cell in each column its table lacks, widening the column's
// kind. An empty table (no rows or no columns) adds nothing, not even its
// column names, so concatenating only empty tables gives a table without
// columns.
#pragma once

#include <vector>

#include "table/table.h"

namespace parvela::table {

enum class Labels { keep, renumber };

Table concatenate(const std::vector<Table>& tables, Labels labels);

}  // namespace parvela::table
