/*
 * Copies the needed rows of a number column into vectors, so that totals are summed by position
 * without going back to the table.
 */
#include "listings/floors/set_totals.h"

#include "table/number_view.h"

namespace parvela::listings {

SetAddends::SetAddends(const table::Column& column, std::span<const size_t> rows)
    : whole_(column.kind() == table::ColumnKind::integer) {
  const table::NumberView numbers(column);
  reals_.reserve(rows.size());
  for (size_t row : rows) reals_.push_back(numbers[row]);
  // reals_ is filled for both kinds, wholes_ for an integer column alone, so whole_at needs
  // whole() to be true.
  if (!whole_) return;
  const auto values = column.integer_values();
  wholes_.reserve(rows.size());
  for (size_t row : rows) wholes_.push_back(values[row]);
}

void SetAddends::assign(const SetAddends& from, std::span<const size_t> positions) {
  whole_ = from.whole_;
  reals_.clear();
  wholes_.clear();
  for (size_t i : positions) reals_.push_back(from.reals_[i]);
  if (whole_)
    for (size_t i : positions) wholes_.push_back(from.wholes_[i]);
}

SetTotal set_total(const SetAddends& addends, std::span<const size_t> members) {
  SetTotal total;
  for (size_t i : members) total.add(addends, i);
  return total;
}

double monthly_cost(const SetTotal& rent, const SetAddends& rents, const SetTotal& fee, const SetAddends& fees) {
  // Adding as unsigned makes an overflow wrap instead of being undefined. With mixed kinds each
  // total is read by its own column's kind: a whole 100 and a real 2.5 give 102.5.
  if (rents.whole() && fees.whole())
    return static_cast<double>(
        static_cast<int64_t>(static_cast<uint64_t>(rent.whole_number()) + static_cast<uint64_t>(fee.whole_number())));
  return rent.number(rents.whole()) + fee.number(fees.whole());
}

}  // namespace parvela::listings
