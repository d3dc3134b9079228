/*
 * Finds a cell by column name and row position and converts it to the type the caller asks for.
 * The readers fetch the cell through cell(); the numeric ones share number_of and differ in what
 * they then refuse. A refusal goes through fail(), which raises the error with the column and the
 * value in its text.
 */
#include "listings/maps/listing_row.h"

#include <cmath>
#include <optional>

#include "listings/maps/map_error.h"
#include "table/number_text.h"
#include "table/text_form.h"

namespace parvela::listings::maps {
namespace {

[[noreturn]] void fail(std::string_view column, const table::Cell& cell, std::string_view why) {
  throw MapError(std::string(column) + ": " + table::cell_text(cell) + " " + std::string(why));
}

}  // namespace

std::optional<double> number_of(const table::Cell& cell) {
  if (cell.is_missing()) return std::nan("");
  if (cell.is_number()) return cell.number();
  if (cell.kind() != table::CellKind::text) return std::nullopt;
  if (cell.text() == "nan") return std::nan("");
  return table::read_decimal_number(cell.text());
}

const table::Column& ListingColumns::operator[](std::string_view name) const {
  for (const auto& [known, column] : found_) {
    // An equal address settles it without comparing the texts, so names must be whole constants,
    // not prefixes of one.
    if (known.data() == name.data() || known == name) return *column;
  }
  const table::Column& column = rows_.column(table::ColumnName(name));
  // The cached pointer refers into rows_, so the table must stay in place while this lookup is
  // used.
  found_.emplace_back(name, &column);
  return column;
}

table::Cell ListingRow::cell(std::string_view column) const { return columns_[column].cell(position_); }

std::string ListingRow::text(std::string_view column) const {
  const table::Cell value = cell(column);
  if (value.kind() != table::CellKind::text) fail(column, value, "is not a text to join into the page");
  return std::string(value.text());
}

double ListingRow::number(std::string_view column) const {
  const table::Cell value = cell(column);
  const std::optional<double> number = number_of(value);
  // NaN passes here, so a missing value reaches the caller's arithmetic; real() and truncated()
  // refuse it.
  if (!number) fail(column, value, "does not read as a number");
  return *number;
}

int64_t ListingRow::truncated(std::string_view column) const {
  const table::Cell value = cell(column);
  // An integer cell skips the double, which would round values beyond 2^53.
  if (value.kind() == table::CellKind::integer) return value.integer();
  const std::optional<double> number = number_of(value);
  // 2^63 is the first double beyond int64_t.
  if (!number || !std::isfinite(*number) || std::fabs(*number) >= 9223372036854775808.0) {
    fail(column, value, "cannot be truncated to an integer");
  }
  return static_cast<int64_t>(*number);
}

double ListingRow::real(std::string_view column) const {
  const table::Cell value = cell(column);
  const std::optional<double> number = number_of(value);
  if (!number || !std::isfinite(*number)) fail(column, value, "is not a real number");
  return *number;
}

table::DateTime ListingRow::date_time(std::string_view column) const {
  const table::Cell value = cell(column);
  if (value.kind() != table::CellKind::date_time) fail(column, value, "is not a date-time");
  return value.date_time();
}

}  // namespace parvela::listings::maps
