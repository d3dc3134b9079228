/*
 * Turns texts into date-times, one at a time or for a whole column. A cursor runs over the text
 * through the date, the optional time and the optional fraction, filling calendar fields and
 * noting the layout met on the way; make_date_time then checks the ranges. In a column the first
 * text parsed fixes the layout that later texts must share, and a bad text throws TableError where
 * the single read gives nullopt.
 */
#include <optional>
#include <string>

#include "table/casts.h"
#include "table/table_error.h"

namespace parvela::table {

namespace {

enum class TimePart : uint8_t { none, hour_minute, hour_minute_second };

// What a date text looks like; fraction digits may come and go.
struct Layout {
  char date_separator = 0;  // '-', '/', '.', or 0 for YYYYMMDD
  TimePart time = TimePart::none;
  char time_separator = 0;  // ' ' or 'T'
  friend bool operator==(const Layout&, const Layout&) = default;
};

struct Scanner {
  std::string_view text;
  size_t at = 0;

  bool done() const { return at == text.size(); }
  bool take(char c) {
    if (at < text.size() && text[at] == c) return ++at, true;
    return false;
  }
  // `min` to `max` digits as a number.
  std::optional<int> digits(size_t min, size_t max) {
    // Stops after max digits even when more follow, so that fixed-width parts can be read back to
    // back. On too few digits the cursor stays where it stopped, and the callers give up rather
    // than try another form.
    size_t start = at;
    int v = 0;
    while (at < text.size() && at - start < max && text[at] >= '0' && text[at] <= '9') v = v * 10 + (text[at++] - '0');
    if (at - start < min) return std::nullopt;
    return v;
  }
};

bool scan_date(Scanner& s, Layout& layout, CivilTime& c) {
  auto year = s.digits(4, 4);
  if (!year) return false;
  c.year = *year;
  for (char sep : {'-', '/', '.'}) {
    // Once a separator is taken the form is settled: the same one must stand before the day, so
    // 2024-3/7 fails while 2024-3-7 is read.
    if (!s.take(sep)) continue;
    layout.date_separator = sep;
    auto month = s.digits(1, 2);
    if (!month || !s.take(sep)) return false;
    auto day = s.digits(1, 2);
    if (!day) return false;
    c.month = *month;
    c.day = *day;
    return true;
  }
  // Without separators both parts need exactly two digits, as in 20240307.
  auto month = s.digits(2, 2);
  auto day = month ? s.digits(2, 2) : std::nullopt;
  if (!day) return false;
  c.month = *month;
  c.day = *day;
  return true;
}

bool scan_fraction(Scanner& s, CivilTime& c) {
  if (!s.take('.')) return true;
  size_t start = s.at;
  auto digits = s.digits(1, 9);
  if (!digits) return false;
  int micro = *digits;
  // Scales to six digits: .5 is read as 5 and multiplied five times to 500000, while .123456789 is
  // cut, not rounded, to 123456. At most nine digits are taken, which fits an int.
  for (size_t n = s.at - start; n < 6; ++n) micro *= 10;
  for (size_t n = s.at - start; n > 6; --n) micro /= 10;
  c.micro = micro;
  return true;
}

bool scan_time(Scanner& s, Layout& layout, CivilTime& c) {
  if (s.done()) return true;
  if (!s.take(' ') && !s.take('T')) return false;
  layout.time_separator = s.text[s.at - 1];
  auto hour = s.digits(2, 2);
  auto minute = hour && s.take(':') ? s.digits(2, 2) : std::nullopt;
  if (!minute) return false;
  c.hour = *hour;
  c.minute = *minute;
  layout.time = TimePart::hour_minute;
  if (!s.take(':')) return true;
  auto second = s.digits(2, 2);
  if (!second) return false;
  c.second = *second;
  layout.time = TimePart::hour_minute_second;
  return scan_fraction(s, c);
}

std::optional<DateTime> read_date(std::string_view text, Layout& layout) {
  Scanner s{text};
  CivilTime c;
  if (!scan_date(s, layout, c) || !scan_time(s, layout, c) || !s.done()) return std::nullopt;
  // The scanners check digit counts, not ranges, so 2024-02-30 gets this far and is refused here.
  try {
    return make_date_time(c);
  } catch (const TableError&) {
    return std::nullopt;
  }
}

// Texts looked ahead: the texts of a joined column lie scattered over the
// other table's store, and reading them one by one waits on memory.
constexpr size_t kLookAhead = 16;

[[noreturn]] void not_a_date(std::string_view text, const char* why) {
  throw TableError("cannot parse \"" + std::string(text) + "\" as a date: " + why);
}

}  // namespace

std::optional<DateTime> read_date_time(std::string_view text) {
  Layout layout;
  return read_date(text, layout);
}

Column parse_dates(const Column& column) {
  if (column.kind() == ColumnKind::date_time) return column;
  std::vector<DateTime> out(column.size(), kMissingDateTime);
  std::optional<Layout> column_layout;
  for (size_t r = 0; r < out.size(); ++r) {
    if (r + kLookAhead < out.size()) prefetch_text(column.cell(r + kLookAhead));
    Cell c = column.cell(r);
    if (c.is_missing()) continue;
    if (c.kind() == CellKind::date_time) {
      out[r] = c.date_time();
      continue;
    }
    if (c.kind() != CellKind::text) throw TableError("cannot parse a cell that is not a text as a date");
    Layout layout;
    std::optional<DateTime> v = read_date(c.text(), layout);
    if (!v) not_a_date(c.text(), "not a year-month-day date");
    if (!column_layout) column_layout = layout;
    // Digit counts are not part of the layout: after 2024-01-05, the text 2024-1-6 passes but
    // 2024/01/06 and 2024-01-06 10:30 fail.
    if (layout != *column_layout) not_a_date(c.text(), "another layout than the column's first date");
    out[r] = *v;
  }
  return Column::date_times(std::move(out));
}

}  // namespace parvela::table
