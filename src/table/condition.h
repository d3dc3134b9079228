// A condition: one Boolean per row of a table, built from comparisons,
// membership and pattern searches, combined with and. A missing operand
// always counts as false, so a condition itself is never missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "table/column.h"

namespace parvela::table {

class Condition {
 public:
  Condition() = default;
  // Any non-zero byte holds.
  explicit Condition(std::vector<uint8_t> rows);
  // The condition of `rows` rows whose row r holds `holds(r)`; the row-wise
  // path for predicates over typed column spans.
  template <typename Predicate>
  static Condition where(size_t rows, Predicate&& holds) {
    std::vector<uint8_t> out(rows);
    for (size_t r = 0; r < rows; ++r) out[r] = holds(r) ? 1 : 0;
    return Condition(std::move(out));
  }

  size_t size() const { return rows_.size(); }
  bool operator[](size_t row) const { return rows_[row] != 0; }
  size_t count() const;
  std::span<const uint8_t> rows() const { return rows_; }

  // Both hold; fails on conditions of different lengths.
  friend Condition operator&&(const Condition& a, const Condition& b);

 private:
  std::vector<uint8_t> rows_;
};

enum class Comparison { less, less_equal, greater, greater_equal, equal };

// False where either side is missing. Numbers compare by value (infinities
// beyond every number), texts byte for byte, date-times in time order;
// ordering a text against a number fails, equality of the two is false.
Condition compare(const Column& column, Comparison op, const Value& value);
Condition compare(const Column& a, Comparison op, const Column& b);

// Whether each cell equals one of `values`; false for a missing cell.
Condition is_one_of(const Column& column, const std::vector<Value>& values);

}  // namespace parvela::table
