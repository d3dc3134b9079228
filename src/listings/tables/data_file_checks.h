// What each data file is checked for as it is read, before its district is
// put together with the others, and what the broker is told: one Korean
// notice for the window per file that could not be read, per column the
// program reads that a file lacks or carries twice, and per number column
// of a main listing file with cells that hold no number; the columns and
// cells are also named on the console. The checks never fail.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "table/column_name.h"
#include "table/read_options.h"
#include "table/table.h"

namespace parvela::listings {

// The four listing tables by the data files they are read from.
enum class DataTable { descriptions, parking, contracts, listings };

struct DataFile {
  DataTable table;
  std::size_t district;  // 0 Gangnam, 1 Gangbuk, 2 Gangdong
  std::string key;
};

// What each file of the table is asked of its reader: lot numbers (지번) as
// written, never as numbers, so that they join as texts everywhere.
table::ReadOptions read_options(DataTable table);

// The notice for a file that could not be read: what the results then lack.
std::string unread_notice(const DataFile& file);

// Names each column the program reads from the table's files that `names`
// (the file's columns) lacks, or holds twice: the reader names a second
// column of one name "{name}.1", so a read column X beside a column "X.N"
// is named too, and a file with "X.N" but no X is told that it lacks X.
void check_columns(const DataFile& file, const std::vector<table::ColumnName>& names, std::ostream& console,
                   std::vector<std::string>& notices);

// The number columns of a main listing file (해당층, 전용면적, 계약면적,
// 보증금, 월세, 관리비) read as numbers: a basement floor such as "지하2" is
// its floor (-2), a number written as a text its number, and any other cell
// missing. The first such cell of a column is named with its line.
table::Table read_number_cells(const DataFile& file, table::Table listings, const table::RowLines& lines,
                               std::ostream& console, std::vector<std::string>& notices);

}  // namespace parvela::listings
