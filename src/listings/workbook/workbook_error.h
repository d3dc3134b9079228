// The one error of the broker's workbook: a selection that names no row, a
// sheet Excel cannot hold, or a workbook file that cannot be written.
#pragma once

#include <stdexcept>

namespace parvela::listings::workbook {

class WorkbookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace parvela::listings::workbook
