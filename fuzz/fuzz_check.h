// What every fuzz target checks beyond "no crash": a table that a reader
// hands back is whole. Each cell is visited and each text read in full, so
// the sanitizers see any cell that points outside memory the table owns.
#pragma once

#include <cstdlib>

#include "table/table.h"

namespace parvela::fuzz {

inline void check_table(const table::Table& t) {
  std::size_t bytes = 0;
  for (const table::NamedColumn& named : t.columns()) {
    if (named.column.size() != t.row_count()) std::abort();
    for (std::size_t row = 0; row < t.row_count(); ++row) {
      const table::Cell cell = named.column.cell(row);
      if (cell.kind() != table::CellKind::text) continue;
      for (const char c : cell.text()) bytes += static_cast<unsigned char>(c);
    }
  }
  for (std::size_t row = 0; row < t.labels().size(); ++row)
    if (t.labels()[row] != static_cast<int64_t>(row)) std::abort();
  volatile std::size_t sink = bytes;
  (void)sink;
}

}  // namespace parvela::fuzz
