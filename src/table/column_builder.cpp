/*
 * Turns a stream of cells into one typed column. state_ names the vector that holds the cells so
 * far; append has widen_for move them to a wider state when needed, before it stores the new one,
 * and to_mixed is the last resort. append_column copies a matching vector whole and otherwise goes
 * cell by cell or takes mixed cells as they are. Each path must keep size_ in step with the stored
 * cells. finish moves the vectors out, so it comes last.
 */
#include "table/column.h"

#include "table/text_utf8.h"

#include <algorithm>
#include <cmath>

namespace parvela::table {

ColumnBuilder::ColumnBuilder(size_t expected_rows) : expected_(expected_rows) {}

void ColumnBuilder::start_as(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::integer: widen_for(CellKind::integer); return;
    case ColumnKind::real: widen_for(CellKind::real); return;
    case ColumnKind::date_time: widen_for(CellKind::date_time); return;
    case ColumnKind::boolean: widen_for(CellKind::boolean); return;
    case ColumnKind::mixed: to_mixed(); return;
  }
}

// Gives every cell back the kind it came in with. After 5 and a missing cell, reals_ is {5.0, NaN}
// and integers_among_reals_ is {(0, 5)}, so row 0 becomes an integer cell again and row 1 a
// missing one.
void ColumnBuilder::to_mixed() {
  if (state_ == State::mixed) return;
  std::vector<Cell> cells;
  cells.reserve(std::max(size_ + 1, expected_));
  switch (state_) {
    case State::empty: cells.assign(leading_missing_, Cell()); break;
    case State::integer:
      for (int64_t v : integers_) cells.push_back(Cell::of_integer(v));
      break;
    case State::real:
      for (double v : reals_) cells.push_back(Cell::of_real(v));
      for (auto [row, v] : integers_among_reals_) cells[row] = Cell::of_integer(v);
      break;
    case State::date_time:
      for (DateTime v : date_times_) cells.push_back(v == kMissingDateTime ? Cell() : Cell::of_date_time(v));
      break;
    case State::boolean:
      for (uint8_t v : booleans_) cells.push_back(Cell::of_boolean(v != 0));
      break;
    case State::mixed: break;
  }
  integers_ = {};
  reals_ = {};
  integers_among_reals_ = {};
  date_times_ = {};
  booleans_ = {};
  cells_ = std::move(cells);
  state_ = State::mixed;
}

// Brings the builder into the narrowest state that can hold both what it has
// and a cell of `kind`.
void ColumnBuilder::widen_for(CellKind kind) {
  switch (state_) {
    case State::empty:
      if (kind == CellKind::missing) return;
      // Integers have no missing mark, so a first integer after missing cells starts a real
      // column: a missing cell and then 7 give reals_ {NaN, 7.0}.
      if (kind == CellKind::integer && leading_missing_ == 0) {
        integers_.reserve(expected_);
        state_ = State::integer;
      } else if (kind == CellKind::integer || kind == CellKind::real) {
        reals_.reserve(expected_);
        reals_.assign(leading_missing_, NAN);
        state_ = State::real;
      } else if (kind == CellKind::date_time) {
        date_times_.reserve(expected_);
        date_times_.assign(leading_missing_, kMissingDateTime);
        state_ = State::date_time;
      } else if (kind == CellKind::boolean && leading_missing_ == 0) {
        booleans_.reserve(expected_);
        state_ = State::boolean;
      } else {
        // Texts come here, and so does a Boolean after missing cells, which its bytes cannot mark.
        to_mixed();
      }
      return;
    case State::integer:
      if (kind == CellKind::integer) return;
      if (kind == CellKind::missing || kind == CellKind::real) {
        reals_.reserve(std::max(expected_, size_ + 1));
        for (int64_t v : integers_) {
          // Keeps the exact integer for to_mixed, as a double may round it: 9007199254740993
          // becomes 9007199254740992. The row is the size before the push.
          integers_among_reals_.emplace_back(reals_.size(), v);
          reals_.push_back(static_cast<double>(v));
        }
        integers_ = {};
        state_ = State::real;
        return;
      }
      to_mixed();
      return;
    case State::real:
      if (kind == CellKind::integer || kind == CellKind::real || kind == CellKind::missing) return;
      to_mixed();
      return;
    case State::date_time:
      if (kind == CellKind::date_time || kind == CellKind::missing) return;
      to_mixed();
      return;
    case State::boolean:
      if (kind == CellKind::boolean) return;
      to_mixed();
      return;
    case State::mixed: return;
  }
}

void ColumnBuilder::append(const Cell& cell) {
  // Comes before the switch, which needs a state that can hold the cell, and before ++size_, as
  // widening counts only the cells already stored.
  widen_for(cell.kind());
  ++size_;
  switch (state_) {
    case State::empty: ++leading_missing_; return;
    case State::integer: integers_.push_back(cell.integer()); return;
    case State::real:
      if (cell.kind() == CellKind::integer) integers_among_reals_.emplace_back(reals_.size(), cell.integer());
      reals_.push_back(cell.is_missing() ? NAN : cell.number());
      return;
    case State::date_time: date_times_.push_back(cell.is_missing() ? kMissingDateTime : cell.date_time()); return;
    case State::boolean: booleans_.push_back(cell.boolean() ? 1 : 0); return;
    case State::mixed:
      if (cell.kind() != CellKind::text) {
        cells_.push_back(cell);
        return;
      }
      // One invalid text leaves the whole column unchecked, so later texts skip the test.
      texts_valid_ = texts_valid_ && is_valid_utf8(cell.text());
      cells_.push_back(Cell::of_text(store_.add(cell.text())));
      return;
  }
}

void ColumnBuilder::append_missing() { append(Cell()); }
void ColumnBuilder::append_integer(int64_t v) { append(Cell::of_integer(v)); }
void ColumnBuilder::append_real(double v) { append(Cell::of_real(v)); }
// Without this the marker would count as a date-time and turn an integer column mixed, where a
// missing cell makes it real.
void ColumnBuilder::append_date_time(DateTime v) { append(v == kMissingDateTime ? Cell() : Cell::of_date_time(v)); }
void ColumnBuilder::append_boolean(bool v) { append(Cell::of_boolean(v)); }
void ColumnBuilder::append_text(std::string_view utf8) { append(Cell::of_text(utf8)); }

void ColumnBuilder::share_chunks_of(const Column& column) {
  texts_valid_ = texts_valid_ && column.utf8() == Utf8::valid;
  const std::vector<TextChunk>& chunks = column.text_chunks();
  shared_chunks_.insert(shared_chunks_.end(), chunks.begin(), chunks.end());
}

// A text cell keeps pointing at its source's bytes, so share_chunks_of must be called for that
// column too, or the finished column would not keep them alive.
void ColumnBuilder::append_shared(const Cell& cell) {
  if (cell.kind() != CellKind::text) return append(cell);
  to_mixed();
  cells_.push_back(cell);
  ++size_;
}

// Columns of the kind the builder already has go in whole (the district
// tables of a listing table are mostly alike).
bool ColumnBuilder::append_same_kind(const Column& column) {
  // Both sides mark missing cells alike, so values need no conversion. Boolean columns match no
  // case below and go cell by cell.
  auto append_all = [this](auto& to, auto from) {
    to.insert(to.end(), from.begin(), from.end());
    size_ += from.size();
    return true;
  };
  if (state_ == State::integer && column.kind() == ColumnKind::integer)
    return append_all(integers_, column.integer_values());
  if (state_ == State::real && column.kind() == ColumnKind::real) return append_all(reals_, column.real_values());
  if (state_ == State::date_time && column.kind() == ColumnKind::date_time)
    return append_all(date_times_, column.date_time_values());
  return false;
}

void ColumnBuilder::append_column(const Column& column) {
  if (column.kind() != ColumnKind::mixed) {
    // A column without rows must not fix the kind, or an empty integer column before date-times
    // would end in a mixed one. Starting here also keeps a date-time column of only missing cells
    // from becoming real.
    if (state_ == State::empty && leading_missing_ == 0 && column.size() > 0) start_as(column.kind());
    if (append_same_kind(column)) return;
    for (size_t r = 0; r < column.size(); ++r) append(column.cell(r));
    return;
  }
  to_mixed();
  share_chunks_of(column);
  std::span<const Cell> cells = column.mixed_cells();
  cells_.insert(cells_.end(), cells.begin(), cells.end());
  size_ += cells.size();
}

Column ColumnBuilder::finish() && {
  switch (state_) {
    case State::empty: return size_ == 0 ? Column() : Column::all_missing(size_);
    case State::integer: return Column::integers(std::move(integers_));
    case State::real: return Column::reals(std::move(reals_));
    case State::date_time: return Column::date_times(std::move(date_times_));
    case State::boolean: return Column::booleans(std::move(booleans_));
    case State::mixed: break;
  }
  // Cells may point into copied texts or into other columns' chunks, so the new column must hold
  // both.
  std::vector<TextChunk> own = store_.chunks();
  return Column::mixed(std::move(cells_), merge_chunks(own, shared_chunks_),
                       texts_valid_ ? Utf8::valid : Utf8::unchecked);
}

}  // namespace parvela::table
