// Cell values. `Cell` is the compact form a mixed column stores (16 bytes; a
// text cell points into an immutable text chunk the column keeps alive), and
// also the cheap view any column hands out for one of its cells. `Value` is
// a self-contained cell value for constants and single results.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "table/date_time.h"

namespace parvela::table {

enum class CellKind : uint8_t { missing, integer, real, text, date_time, boolean };

class Cell {
 public:
  Cell() = default;  // missing
  static Cell of_integer(int64_t v);
  static Cell of_real(double v);  // NaN is the missing value
  static Cell of_date_time(DateTime v);
  static Cell of_boolean(bool v);
  // The bytes must outlive every copy of the cell (a text chunk does).
  static Cell of_text(std::string_view v);

  CellKind kind() const { return kind_; }
  bool is_missing() const { return kind_ == CellKind::missing; }
  bool is_number() const { return kind_ == CellKind::integer || kind_ == CellKind::real; }
  int64_t integer() const { return integer_; }
  double real() const { return real_; }
  // An integer or real cell as a double.
  double number() const { return kind_ == CellKind::integer ? static_cast<double>(integer_) : real_; }
  DateTime date_time() const { return DateTime{integer_}; }
  bool boolean() const { return boolean_; }
  std::string_view text() const { return {text_, size_}; }

 private:
  CellKind kind_ = CellKind::missing;
  uint32_t size_ = 0;
  union {
    int64_t integer_ = 0;  // also a date-time's microseconds
    double real_;
    bool boolean_;
    const char* text_;
  };
};
static_assert(sizeof(Cell) == 16);

class Value {
 public:
  Value() = default;  // missing
  Value(int64_t v) : data_(v) {}
  Value(int v) : data_(int64_t{v}) {}
  Value(double v);  // NaN gives the missing value
  Value(std::string v) : data_(std::move(v)) {}
  Value(std::string_view v) : data_(std::string(v)) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(DateTime v) : data_(v) {}
  Value(bool v) : data_(v) {}
  explicit Value(const Cell& cell);

  CellKind kind() const { return static_cast<CellKind>(data_.index()); }
  bool is_missing() const { return kind() == CellKind::missing; }
  bool is_number() const { return kind() == CellKind::integer || kind() == CellKind::real; }
  int64_t integer() const { return std::get<int64_t>(data_); }
  double real() const { return std::get<double>(data_); }
  double number() const { return kind() == CellKind::integer ? static_cast<double>(integer()) : real(); }
  const std::string& text() const { return std::get<std::string>(data_); }
  DateTime date_time() const { return std::get<DateTime>(data_); }
  bool boolean() const { return std::get<bool>(data_); }
  // A view that lives as long as this value.
  Cell cell() const;

  // The same value: numbers by value (3 equals 3.0), missing equals missing,
  // a text never equals a number.
  friend bool operator==(const Value& a, const Value& b) { return same_value(a.cell(), b.cell()); }
  static bool same_value(const Cell& a, const Cell& b);

 private:
  // Order of alternatives follows CellKind.
  std::variant<std::monostate, int64_t, double, std::string, DateTime, bool> data_;
};

inline Cell Cell::of_integer(int64_t v) {
  Cell c;
  c.kind_ = CellKind::integer;
  c.integer_ = v;
  return c;
}
inline Cell Cell::of_real(double v) {
  Cell c;
  if (std::isnan(v)) return c;
  c.kind_ = CellKind::real;
  c.real_ = v;
  return c;
}
inline Cell Cell::of_date_time(DateTime v) {
  Cell c;
  c.kind_ = CellKind::date_time;
  c.integer_ = v.micros;
  return c;
}
inline Cell Cell::of_boolean(bool v) {
  Cell c;
  c.kind_ = CellKind::boolean;
  c.boolean_ = v;
  return c;
}
inline Cell Cell::of_text(std::string_view v) {
  Cell c;
  c.kind_ = CellKind::text;
  c.size_ = static_cast<uint32_t>(v.size());
  c.text_ = v.data();
  return c;
}

}  // namespace parvela::table
