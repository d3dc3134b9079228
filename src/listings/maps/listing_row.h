// One input row of a map builder, read cell by cell by column name. Texts
// are joined into a page only when they are texts; numbers come from the
// "text of a number" columns ("nan" reading as missing). A value that cannot
// serve raises MapError naming the column; an absent column raises TableError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "table/date_time.h"
#include "table/table.h"

namespace parvela::listings::maps {

class ListingRow {
 public:
  ListingRow(const table::Table& rows, size_t position) : rows_(rows), position_(position) {}

  table::Cell cell(std::string_view column) const;
  // The text of a text cell; anything else (a missing cell included) fails.
  std::string text(std::string_view column) const;
  // The number a text of a number reads as, NaN for "nan" or a missing cell;
  // a number cell is taken as it is. Any other text fails.
  double number(std::string_view column) const;
  // The value read as a real number with its fraction dropped toward zero;
  // a missing value or one that reads as no finite number fails.
  int64_t truncated(std::string_view column) const;
  // A number cell that is not missing.
  double real(std::string_view column) const;
  // A date-time cell.
  table::DateTime date_time(std::string_view column) const;

 private:
  const table::Table& rows_;
  size_t position_;
};

}  // namespace parvela::listings::maps
