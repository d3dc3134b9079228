// One input row of a map builder, read cell by cell by column name. Texts
// are joined into a page only when they are texts; numbers come from the
// "text of a number" columns ("nan" reading as missing). A value that cannot
// serve raises MapError naming the column; an absent column raises TableError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/date_time.h"
#include "table/table.h"

namespace parvela::listings::maps {

// The columns of the input rows, each looked up by name once. Names are the
// constants of columns.h, so they outlive the lookup.
class ListingColumns {
 public:
  explicit ListingColumns(const table::Table& rows) : rows_(rows) {}
  const table::Column& operator[](std::string_view name) const;
  size_t row_count() const { return rows_.row_count(); }

 private:
  const table::Table& rows_;
  mutable std::vector<std::pair<std::string_view, const table::Column*>> found_;
};

// The number a cell holds or its text reads as, NaN for "nan" or a missing
// cell; none for any other text or kind.
std::optional<double> number_of(const table::Cell& cell);

class ListingRow {
 public:
  ListingRow(const ListingColumns& columns, size_t position) : columns_(columns), position_(position) {}

  table::Cell cell(std::string_view column) const;
  // The text of a text cell; anything else (a missing cell included) fails.
  std::string text(std::string_view column) const;
  // The number a text of a number reads as, NaN for "nan" or a missing cell;
  // a number cell is taken as it is. Any other text fails.
  double number(std::string_view column) const;
  // The value read as a real number with its fraction dropped toward zero;
  // a missing value or one that reads as no finite number fails.
  int64_t truncated(std::string_view column) const;
  // A finite number: a number cell, or a text that reads as one (a position
  // read from a column that also holds a text that is none).
  double real(std::string_view column) const;
  // A date-time cell.
  table::DateTime date_time(std::string_view column) const;

 private:
  const ListingColumns& columns_;
  size_t position_;
};

}  // namespace parvela::listings::maps
