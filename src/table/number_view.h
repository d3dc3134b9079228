// Read access to a number column as doubles, whichever of integer or real it
// is, for row-wise predicates over many rows. Missing cells read as NaN, so
// every comparison with them is false.
#pragma once

#include <cmath>
#include <span>

#include "table/column.h"
#include "table/table_error.h"

namespace parvela::table {

class NumberView {
 public:
  // Fails on a column that is not integer or real.
  explicit NumberView(const Column& column) {
    if (column.kind() == ColumnKind::integer) {
      integers_ = column.integer_values();
    } else if (column.kind() == ColumnKind::real) {
      reals_ = column.real_values();
    } else {
      throw TableError("not a number column");
    }
  }

  double operator[](size_t row) const { return reals_.data() ? reals_[row] : static_cast<double>(integers_[row]); }

 private:
  std::span<const int64_t> integers_;
  std::span<const double> reals_;
};

}  // namespace parvela::table
