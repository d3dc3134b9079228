/*
 * Makes columns from whole vectors, hands out typed views of them and picks rows into new columns.
 * The variant data_ holds integers, reals, date-times, Booleans or mixed cells, in that order, and
 * take reaches them by position. Integer and Boolean columns have no value for a missing cell, so
 * take changes their kind when a requested row is kNoRow.
 */
#include "table/column.h"

#include <cmath>

#include "table/table_error.h"

namespace parvela::table {

Column Column::integers(std::vector<int64_t> values) { return Column(Data(std::move(values)), {}, Utf8::valid); }
Column Column::reals(std::vector<double> values) { return Column(Data(std::move(values)), {}, Utf8::valid); }
Column Column::date_times(std::vector<DateTime> values) { return Column(Data(std::move(values)), {}, Utf8::valid); }
Column Column::booleans(std::vector<uint8_t> values) { return Column(Data(std::move(values)), {}, Utf8::valid); }
// Text cells only point at their bytes, so the chunks holding those bytes must be handed over with
// them.
Column Column::mixed(std::vector<Cell> cells, std::vector<TextChunk> chunks, Utf8 utf8) {
  return Column(Data(std::move(cells)), std::move(chunks), utf8);
}
// Reals can express missing as NaN, so no cell needs building.
Column Column::all_missing(size_t rows) { return reals(std::vector<double>(rows, NAN)); }

size_t Column::size() const {
  return std::visit([](const auto& v) { return v.size(); }, data_);
}

namespace {
template <typename T, typename Data>
std::span<const T> typed(const Data& data, const char* kind) {
  // The span looks into the column's own vector and must not outlive it. Another kind throws;
  // nothing is converted.
  if (auto* v = std::get_if<std::vector<T>>(&data)) return *v;
  throw TableError(std::string("not a column of ") + kind);
}
}  // namespace

std::span<const int64_t> Column::integer_values() const { return typed<int64_t>(data_, "integers"); }
std::span<const double> Column::real_values() const { return typed<double>(data_, "reals"); }
std::span<const DateTime> Column::date_time_values() const { return typed<DateTime>(data_, "date-times"); }
std::span<const uint8_t> Column::boolean_values() const { return typed<uint8_t>(data_, "Booleans"); }
std::span<const Cell> Column::mixed_cells() const { return typed<Cell>(data_, "mixed cells"); }

namespace {

// Rows may repeat and come in any order. Apart from kNoRow they are not checked, so each must be
// below from.size().
template <typename T>
std::vector<T> gather(const std::vector<T>& from, std::span<const size_t> rows, T missing) {
  std::vector<T> out;
  out.reserve(rows.size());
  for (size_t r : rows) out.push_back(r == kNoRow ? missing : from[r]);
  return out;
}

bool has_no_row(std::span<const size_t> rows) {
  for (size_t r : rows)
    if (r == kNoRow) return true;
  return false;
}

}  // namespace

Column Column::take(std::span<const size_t> rows) const {
  switch (kind()) {
    case ColumnKind::integer:
      // The 0 passed as `missing` is never used, because has_no_row has ruled kNoRow out;
      // otherwise it would pass for a real 0.
      if (!has_no_row(rows)) return integers(gather(std::get<0>(data_), rows, int64_t{0}));
      {
        std::vector<double> out;
        out.reserve(rows.size());
        // Rows {1, kNoRow} of the integers 7, 8 give the reals 8.0 and NaN.
        for (size_t r : rows) out.push_back(r == kNoRow ? NAN : static_cast<double>(std::get<0>(data_)[r]));
        return reals(std::move(out));
      }
    case ColumnKind::real: return reals(gather(std::get<1>(data_), rows, double{NAN}));
    case ColumnKind::date_time: return date_times(gather(std::get<2>(data_), rows, kMissingDateTime));
    case ColumnKind::boolean:
      if (!has_no_row(rows)) return booleans(gather(std::get<3>(data_), rows, uint8_t{0}));
      {
        std::vector<Cell> out;
        out.reserve(rows.size());
        // Mixed cells keep true and false as Booleans next to the missing ones.
        for (size_t r : rows) out.push_back(r == kNoRow ? Cell() : Cell::of_boolean(std::get<3>(data_)[r] != 0));
        return mixed(std::move(out), {}, Utf8::valid);
      }
    // The picked cells still point into the same texts, so all chunks go along, even when few rows
    // are taken.
    case ColumnKind::mixed: return mixed(gather(std::get<4>(data_), rows, Cell()), chunks_, utf8_);
  }
  return Column();
}

}  // namespace parvela::table
