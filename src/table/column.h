// One column of a table: a kind and one cell per row, stored by kind.
//   integer    std::vector<int64_t>, never missing
//   real       std::vector<double>, NaN is missing
//   date_time  std::vector<DateTime>, kMissingDateTime is missing
//   boolean    one byte per row, never missing
//   mixed      compact tagged cells; texts point into shared text chunks
// A column is a value: copying it copies the cells (the immutable text chunks
// are shared), so a copy is independent of its source. Kinds only widen:
// integer -> real when a missing cell or a real joins, anything -> mixed when
// a text or an incompatible cell joins (see ColumnBuilder).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "table/cell.h"
#include "table/text_store.h"

namespace parvela::table {

enum class ColumnKind : uint8_t { integer, real, date_time, boolean, mixed };

inline constexpr DateTime kMissingDateTime{std::numeric_limits<int64_t>::min()};

// Whether every text of a mixed column is known to be valid UTF-8 (readers
// check their input; operations keep what they were given), so pattern
// searches may skip checking each text again.
enum class Utf8 : uint8_t { unchecked, valid };

// The positions of rows to take from a column; kNoRow gives a missing cell.
inline constexpr size_t kNoRow = std::numeric_limits<size_t>::max();

class Column {
 public:
  Column() : Column(std::vector<Cell>{}, {}, Utf8::valid) {}  // empty mixed column
  static Column integers(std::vector<int64_t> values);
  static Column reals(std::vector<double> values);
  static Column date_times(std::vector<DateTime> values);
  static Column booleans(std::vector<uint8_t> values);
  // `chunks` must hold the bytes of every text cell.
  static Column mixed(std::vector<Cell> cells, std::vector<TextChunk> chunks, Utf8 utf8 = Utf8::unchecked);
  // A real column of `rows` missing cells.
  static Column all_missing(size_t rows);

  ColumnKind kind() const { return static_cast<ColumnKind>(data_.index()); }
  bool is_numeric() const { return kind() == ColumnKind::integer || kind() == ColumnKind::real; }
  size_t size() const;
  Cell cell(size_t row) const;
  Value value(size_t row) const { return Value(cell(row)); }
  bool is_missing(size_t row) const;

  // Typed access for fast row loops; each fails (TableError) on another kind.
  std::span<const int64_t> integer_values() const;
  std::span<const double> real_values() const;
  std::span<const DateTime> date_time_values() const;
  std::span<const uint8_t> boolean_values() const;
  std::span<const Cell> mixed_cells() const;
  const std::vector<TextChunk>& text_chunks() const { return chunks_; }
  Utf8 utf8() const { return utf8_; }

  // The cells at `rows` in that order; kNoRow adds a missing cell (widening
  // an integer or boolean column).
  Column take(std::span<const size_t> rows) const;

 private:
  using Data = std::variant<std::vector<int64_t>, std::vector<double>, std::vector<DateTime>, std::vector<uint8_t>,
                            std::vector<Cell>>;
  Column(Data data, std::vector<TextChunk> chunks, Utf8 utf8)
      : data_(std::move(data)), chunks_(std::move(chunks)), utf8_(utf8) {}

  Data data_;
  std::vector<TextChunk> chunks_;
  Utf8 utf8_;
};

// Row access is on every hot path (keys, filters), so it is inline.
inline Cell Column::cell(size_t row) const {
  switch (kind()) {
    case ColumnKind::integer: return Cell::of_integer(std::get<0>(data_)[row]);
    case ColumnKind::real: return Cell::of_real(std::get<1>(data_)[row]);
    case ColumnKind::date_time: {
      DateTime v = std::get<2>(data_)[row];
      return v == kMissingDateTime ? Cell() : Cell::of_date_time(v);
    }
    case ColumnKind::boolean: return Cell::of_boolean(std::get<3>(data_)[row] != 0);
    case ColumnKind::mixed: return std::get<4>(data_)[row];
  }
  return Cell();
}

inline bool Column::is_missing(size_t row) const {
  switch (kind()) {
    case ColumnKind::real: return std::isnan(std::get<1>(data_)[row]);
    case ColumnKind::date_time: return std::get<2>(data_)[row] == kMissingDateTime;
    case ColumnKind::mixed: return std::get<4>(data_)[row].is_missing();
    default: return false;
  }
}

// Hints that `p` will be read soon; hash lookups over large tables wait on
// memory otherwise.
inline void prefetch_address(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

// Hints that the text of `cell`, if it is one, will be read soon.
inline void prefetch_text(const Cell& cell) {
  if (cell.kind() == CellKind::text) prefetch_address(cell.text().data());
}

// Builds a column cell by cell, widening its kind as cells arrive: only
// integers give an integer column; integers, reals and missing cells a real
// one; date-times and missing cells a date-time one; only Booleans a Boolean
// one; anything else (texts above all) a mixed one in which every cell keeps
// its own kind. No cells at all give an empty mixed column.
class ColumnBuilder {
 public:
  explicit ColumnBuilder(size_t expected_rows = 0);
  // Starts the builder at `kind` instead of at nothing, so a column rebuilt
  // from another keeps at least that kind (kinds only widen).
  void start_as(ColumnKind kind);

  void append_missing();
  void append_integer(int64_t v);
  void append_real(double v);  // NaN appends a missing cell
  void append_date_time(DateTime v);
  void append_boolean(bool v);
  void append_text(std::string_view utf8);  // the bytes are copied
  void append(const Cell& cell);            // a text's bytes are copied
  void append(const Value& value) { append(value.cell()); }
  // Every cell of `column` (texts shared, not copied).
  void append_column(const Column& column);
  // After share_chunks_of(column), cells of that column go in by
  // append_shared without copying their texts.
  void share_chunks_of(const Column& column);
  void append_shared(const Cell& cell);

  size_t size() const { return size_; }
  Column finish() &&;

 private:
  enum class State : uint8_t { empty, integer, real, date_time, boolean, mixed };
  void widen_for(CellKind kind);
  void to_mixed();
  bool append_same_kind(const Column& column);

  size_t expected_ = 0;
  State state_ = State::empty;
  size_t size_ = 0;
  size_t leading_missing_ = 0;  // missing cells seen while still empty
  std::vector<int64_t> integers_;
  std::vector<double> reals_;
  // The integer cells of a real column under construction, so that a later
  // text turns them back into integer cells of a mixed column.
  std::vector<std::pair<size_t, int64_t>> integers_among_reals_;
  std::vector<DateTime> date_times_;
  std::vector<uint8_t> booleans_;
  std::vector<Cell> cells_;
  TextStore store_;
  std::vector<TextChunk> shared_chunks_;
  bool texts_valid_ = true;  // every text copied or shared so far is valid UTF-8
};

}  // namespace parvela::table
