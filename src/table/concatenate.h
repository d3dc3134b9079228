// Concatenation: the rows of each table in turn. Columns are the union of
// all names in order of first appearance; a row gets a missing cell in each
// column its table lacks, widening the column's kind. Tables without rows
// add no rows (their columns still count); tables without columns add nothing.
#pragma once

#include <vector>

#include "table/table.h"

namespace parvela::table {

enum class Labels { keep, renumber };

Table concatenate(const std::vector<Table>& tables, Labels labels);

}  // namespace parvela::table
