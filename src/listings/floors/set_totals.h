// The totals of a floor set as the search takes them: over the members in
// their order, starting at 0. Whole-number addends (an integer column) add as
// 64-bit integers, wrapping on overflow; real ones in double precision, so a
// missing addend (NaN) makes the total missing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "table/cell.h"
#include "table/column.h"

namespace parvela::listings {

// One number column's values over a building's listings.
class SetAddends {
 public:
  SetAddends() = default;
  // Fails (TableError) on a column that is not integer or real.
  SetAddends(const table::Column& column, std::span<const size_t> rows);

  // The values of `from` at `positions`, in place of these (the storage is
  // kept, as one search fills the values of building after building).
  void assign(const SetAddends& from, std::span<const size_t> positions);

  bool whole() const { return whole_; }
  size_t size() const { return reals_.size(); }
  int64_t whole_at(size_t i) const { return wholes_[i]; }
  // The value as a double, NaN when missing.
  double number_at(size_t i) const { return reals_[i]; }

 private:
  bool whole_ = false;
  std::vector<int64_t> wholes_;  // only for whole columns
  std::vector<double> reals_;
};

class SetTotal {
 public:
  void add(const SetAddends& addends, size_t i) {
    if (addends.whole())
      whole_ = static_cast<int64_t>(static_cast<uint64_t>(whole_) + static_cast<uint64_t>(addends.whole_at(i)));
    else
      real_ += addends.number_at(i);
  }
  double number(bool whole) const { return whole ? static_cast<double>(whole_) : real_; }
  table::Value value(bool whole) const { return whole ? table::Value(whole_) : table::Value(real_); }
  int64_t whole_number() const { return whole_; }

 private:
  int64_t whole_ = 0;
  double real_ = 0.0;
};

// The total of `addends` over `members` (positions, in member order).
SetTotal set_total(const SetAddends& addends, std::span<const size_t> members);

// Total rent plus total fee, as compared with the budget: whole when both are.
double monthly_cost(const SetTotal& rent, const SetAddends& rents, const SetTotal& fee, const SetAddends& fees);

}  // namespace parvela::listings
