/*
 * Turns the raw strings of a worksheet's cells into typed values. The shared strings are read
 * first into a list of views on stored text, and together with the date flags of the styles they
 * form the context that each cell is resolved against. A cell's type attribute picks the path:
 * text, shared string, Boolean, error, date or number, and a number becomes a date when its style
 * says so. Texts are checked as UTF-8 before they enter the store, and empty ones become missing
 * cells.
 */
#include "table/xlsx_reader_cells.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "table/casts.h"
#include "table/reader_numbers.h"
#include "table/reader_utf8.h"
#include "table/table_error.h"

namespace parvela::table {
namespace {

constexpr uint32_t kMaxRows = 1048576;
// Column XFD: X is 24, F is 6 and D is 4, so (24 * 26 + 6) * 26 + 4 = 16384.
constexpr uint32_t kMaxColumns = 16384;
constexpr int64_t kMillisPerDay = 86400000;
// Days from 1970-01-01 back to the day before each system's day 1.
constexpr int64_t kEpoch1900 = -25568;       // 1899-12-31, serials below 60
constexpr int64_t kEpoch1900After = -25569;  // one day earlier: serial 60 is the 1900-02-29 that never was
constexpr int64_t kEpoch1904 = -24107;       // 1904-01-01 is serial 0
constexpr double kLastSerial = 2958466.0;    // 10000-01-01 in the 1900 system

// Three bytes are enough, as the caller passes at most four hex digits (0xFFFF) and no surrogates.
// 0xE9 gives 0xC3 0xA9.
void append_utf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | code >> 6));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | code >> 12));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

// Workbooks write characters XML cannot carry (a carriage return above all)
// as _xHHHH_.
void append_workbook_text(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t mark = text.find("_x", i);
    if (mark == std::string_view::npos || mark + 7 > text.size()) break;
    uint32_t code = 0;
    const auto [end, error] = std::from_chars(text.data() + mark + 2, text.data() + mark + 6, code, 16);
    // All four digits must be read and an underscore must follow. A surrogate is left as plain
    // text, since it has no UTF-8 form of its own.
    if (error == std::errc() && end == text.data() + mark + 6 && text[mark + 6] == '_' &&
        (code < 0xD800 || code > 0xDFFF)) {
      out.append(text.substr(i, mark - i));
      append_utf8(out, code);
      i = mark + 7;
    } else {
      out.append(text.substr(i, mark + 2 - i));
      // Only the two characters of the mark are passed over, so an escape starting right after
      // them is still found. An escaped underscore works the other way: "_x005F_x000D_" gives "_"
      // and goes on at "x000D_", so the text reads "_x000D_".
      i = mark + 2;
    }
  }
  out.append(text.substr(i));
}

namespace {

std::string_view stored_text(std::string_view text, TextStore& store) {
  if (invalid_utf8_offset(text) != text.size()) throw TableError("workbook text is not valid UTF-8");
  return store.add(text);
}

// Accepts digits only, to the end of the text; a sign, a blank, an empty text or a value past 32
// bits gives nullopt.
std::optional<uint32_t> parse_number(std::string_view digits) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Must throw in every case: parse_reference uses the row right after calling it.
void out_of_range(std::string_view what) {
  throw TableError("cell reference " + std::string(what) + " is out of range");
}

std::optional<DateTime> serial_date(double serial, bool date1904) {
  // Written as a negated range so that NaN is refused too.
  if (!(serial >= 0 && serial < kLastSerial)) return std::nullopt;
  const double day = std::floor(serial);
  int64_t millis = std::llround((serial - day) * static_cast<double>(kMillisPerDay));
  int64_t days = static_cast<int64_t>(day);
  // Rounding to milliseconds can fill the day: 1.999999999 leaves 86399999.9 ms, which rounds to
  // 86400000 and becomes day 2 at midnight.
  if (millis == kMillisPerDay) ++days, millis = 0;
  // In the 1900 system serial 59 gives -25509 (1900-02-28) and 61 gives -25508 (1900-03-01): the
  // change of epoch at 60 takes out the day that never was.
  days += date1904 ? kEpoch1904 : serial < 60 ? kEpoch1900 : kEpoch1900After;
  return DateTime{(days * kMillisPerDay + millis) * 1000};
}

}  // namespace

std::string_view local_name(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

std::string item_text(const pugi::xml_node item) {
  std::string text;
  for (const pugi::xml_node child : item.children()) {
    const std::string_view name = local_name(child.name());
    if (name == "t") {
      append_workbook_text(text, child.text().get());
    } else if (name == "r") {
      for (const pugi::xml_node part : child.children())
        if (local_name(part.name()) == "t") append_workbook_text(text, part.text().get());
    }
  }
  return text;
}

std::vector<std::string_view> read_shared_strings(const pugi::xml_document& part, TextStore& store) {
  std::vector<std::string_view> texts;
  // Empty items are kept as well, because cells name their text by its position in this list.
  for (const pugi::xml_node item : part.child("sst").children("si"))
    texts.push_back(stored_text(item_text(item), store));
  return texts;
}

CellReference parse_reference(std::string_view reference) {
  std::size_t i = 0;
  // Letters count as digits of base 26 from A = 1, so "AB12" gives 1 * 26 + 2 = 28 and row 12. The
  // loop stops once the column is past the limit, which keeps a long run of letters from
  // overflowing. Lower-case letters leave the column at 0 and are refused.
  uint32_t column = 0;
  while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && column <= kMaxColumns)
    column = column * 26 + static_cast<uint32_t>(reference[i++] - 'A' + 1);
  const std::optional<uint32_t> row = parse_number(reference.substr(i));
  if (column < 1 || column > kMaxColumns || !row || *row < 1 || *row > kMaxRows) out_of_range(reference);
  return {*row, column};
}

uint32_t parse_row_number(std::string_view digits) {
  const std::optional<uint32_t> row = parse_number(digits);
  if (!row || *row < 1 || *row > kMaxRows) throw TableError("row " + std::string(digits) + " is out of range");
  return *row;
}

Cell CellValues::value(const RawCell& raw) const {
  if (raw.type == "inlineStr") return text_cell(raw.inline_text);
  if (raw.type == "s") return shared_string(raw);
  // The value still carries its escapes here, while inline and shared texts had theirs resolved by
  // item_text. Resolving those again would turn an escaped literal "_x000D_" into a carriage
  // return.
  if (raw.type == "str") {
    std::string decoded;
    append_workbook_text(decoded, raw.value);
    return text_cell(decoded);
  }
  if (raw.type == "b") return raw.value.empty() ? Cell() : Cell::of_boolean(raw.value != "0");
  if (raw.type == "e") return Cell();
  if (raw.type == "d") {
    if (const std::optional<DateTime> date = read_date_time(raw.value)) return Cell::of_date_time(*date);
    return text_cell(raw.value);
  }
  // An absent type and any type not named above are read as a number.
  return number(raw);
}

Cell CellValues::text_cell(std::string_view text) const {
  return text.empty() ? Cell() : Cell::of_text(stored_text(text, store_));
}

Cell CellValues::shared_string(const RawCell& raw) const {
  const std::optional<uint32_t> index = parse_number(raw.value);
  if (!index || *index >= context_.shared_strings.size())
    throw TableError("cell " + std::string(raw.reference) + " names shared string " + std::string(raw.value) +
                     ", out of range");
  // This text was checked and stored by read_shared_strings, so the view is used without storing
  // it again.
  const std::string_view text = context_.shared_strings[*index];
  return text.empty() ? Cell() : Cell::of_text(text);
}

Cell CellValues::number(const RawCell& raw) const {
  const std::string_view v = raw.value;
  if (v.empty()) return Cell();
  const NumberForm form = number_form(v);
  if (form == NumberForm::none)
    throw TableError("cell " + std::string(raw.reference) + " holds no number: " + std::string(v));
  const double value = real_value(v);
  // A style index past the list counts as no date. A serial outside the date range, such as -1,
  // falls through and stays a number.
  if (raw.style < context_.date_styles.size() && context_.date_styles[raw.style])
    if (const std::optional<DateTime> date = serial_date(value, context_.date1904)) return Cell::of_date_time(*date);
  // Taken from the text, not from the double, which cannot hold every integer above 2^53:
  // 9007199254740993 would end in 2.
  if (form == NumberForm::whole) return Cell::of_integer(whole_value(v));
  // 2^63 is exact as a double; below it every whole double fits.
  if (std::trunc(value) == value && std::fabs(value) < 9223372036854775808.0)
    return Cell::of_integer(static_cast<int64_t>(value));
  return Cell::of_real(value);
}

}  // namespace parvela::table
