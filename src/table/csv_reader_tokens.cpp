#include "table/csv_reader_tokens.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "table/reader_numbers.h"
#include "table/reader_utf8.h"
#include "table/table_error.h"

namespace parvela::table {
namespace {

constexpr std::size_t kMaxText = CsvField::kUnescaped - 1;
// As wide as a worksheet may be; a wider header is no table of ours.
constexpr std::size_t kMaxColumns = 16384;

std::string line_text(std::size_t line) { return "line " + std::to_string(line); }

// The first position at or after `from` holding `a` or `b`, or text.size().
// Eight bytes at a time: long description fields dominate the data. The
// lowest flagged byte of a word is exact (borrows only run upwards), and on
// a little-endian machine the lowest byte comes first.
static_assert(std::endian::native == std::endian::little);
std::size_t find_either(std::string_view text, std::size_t from, char a, char b) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  const std::uint64_t pa = kOnes * static_cast<unsigned char>(a);
  const std::uint64_t pb = kOnes * static_cast<unsigned char>(b);
  std::size_t p = from;
  for (; p + 8 <= text.size(); p += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + p, 8);
    const std::uint64_t xa = word ^ pa, xb = word ^ pb;
    const std::uint64_t hit = ((xa - kOnes) & ~xa & kHighs) | ((xb - kOnes) & ~xb & kHighs);
    if (hit) return p + static_cast<std::size_t>(std::countr_zero(hit)) / 8;
  }
  while (p < text.size() && text[p] != a && text[p] != b) ++p;
  return p;
}

enum class FieldEnd { separator, line, input };

struct RawField {
  std::size_t begin = 0;
  std::size_t size = 0;
  bool doubled_quotes = false;
  bool quoted = false;
};

class Scanner {
 public:
  Scanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

  bool at_end() const { return pos_ >= text_.size(); }
  std::size_t line() const { return line_; }
  void skip(std::size_t n) { pos_ += n; }

  FieldEnd next(RawField& field) {
    field = RawField{};
    if (pos_ < text_.size() && text_[pos_] == '"') return quoted(field);
    return unquoted(field);
  }

 private:
  FieldEnd unquoted(RawField& field) {
    const std::size_t p = find_either(text_, pos_, separator_, '\n');
    field.begin = pos_;
    field.size = p - pos_;
    if ((p == text_.size() || text_[p] == '\n') && field.size > 0 && text_[p - 1] == '\r')
      --field.size;
    return terminate(p);
  }

  FieldEnd quoted(RawField& field) {
    const std::size_t first_line = line_;
    field.quoted = true;
    field.begin = pos_ + 1;
    std::size_t p = field.begin;
    for (;;) {
      const void* hit = std::memchr(text_.data() + p, '"', text_.size() - p);
      if (!hit)
        throw TableError("unbalanced quote in the field starting on " + line_text(first_line));
      const std::size_t q = static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data());
      line_ += newlines(p, q);
      if (q + 1 < text_.size() && text_[q + 1] == '"') {
        field.doubled_quotes = true;
        p = q + 2;
        continue;
      }
      field.size = q - field.begin;
      p = q + 1;
      break;
    }
    if (p + 1 < text_.size() && text_[p] == '\r' && text_[p + 1] == '\n') ++p;
    if (p < text_.size() && text_[p] != separator_ && text_[p] != '\n')
      throw TableError("unexpected character after a closing quote on " + line_text(line_));
    return terminate(p);
  }

  // Line breaks inside quotes are rare: jump from one to the next.
  std::size_t newlines(std::size_t from, std::size_t to) const {
    std::size_t count = 0;
    for (const char* p = text_.data() + from, *end = text_.data() + to;
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))); ++p)
      ++count;
    return count;
  }

  // Consumes the separator, line end or end of input at p.
  FieldEnd terminate(std::size_t p) {
    if (p >= text_.size()) {
      pos_ = text_.size();
      return FieldEnd::input;
    }
    pos_ = p + 1;
    if (text_[p] == '\n') {
      ++line_;
      return FieldEnd::line;
    }
    return FieldEnd::separator;
  }

  std::string_view text_;
  char separator_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
};

bool is_blank_line(const RawField& field, FieldEnd end) {
  return end != FieldEnd::separator && !field.quoted && field.size == 0;
}

class Tokenizer {
 public:
  Tokenizer(std::string_view text, char separator) : scanner_(text, separator) {
    tokens_.text = text;
  }

  CsvTokens run() {
    if (tokens_.text.starts_with("\xEF\xBB\xBF")) scanner_.skip(3);
    read_header();
    while (!scanner_.at_end()) read_row();
    return std::move(tokens_);
  }

 private:
  void read_header() {
    RawField field;
    FieldEnd end = FieldEnd::input;
    do {
      if (scanner_.at_end()) return;
      end = scanner_.next(field);
    } while (is_blank_line(field, end));
    for (;;) {
      tokens_.header.emplace_back(field_text(field));
      if (tokens_.header.size() > kMaxColumns)
        throw TableError("the header has more than " + std::to_string(kMaxColumns) + " columns");
      if (end != FieldEnd::separator) break;
      end = scanner_.next(field);
    }
    tokens_.columns.resize(tokens_.header.size());
  }

  void read_row() {
    const std::size_t line = scanner_.line();
    RawField field;
    FieldEnd end = scanner_.next(field);
    if (is_blank_line(field, end)) return;
    std::size_t column = 0;
    for (;;) {
      if (column == tokens_.columns.size())
        throw TableError(line_text(line) + " has more fields than the header's " +
                         std::to_string(tokens_.columns.size()));
      const CsvField stored = store(field);
      tokens_.columns[column++].add(stored, tokens_.view(stored));
      if (end != FieldEnd::separator) break;
      end = scanner_.next(field);
    }
    for (; column < tokens_.columns.size(); ++column) tokens_.columns[column].add({}, {});
    ++tokens_.rows;
  }

  std::string field_text(const RawField& field) {
    const std::string_view chars = tokens_.text.substr(field.begin, field.size);
    if (!field.doubled_quotes) return std::string(chars);
    std::string out;
    append_unescaped(out, chars);
    return out;
  }

  CsvField store(const RawField& field) {
    if (!field.doubled_quotes)
      return {static_cast<std::uint32_t>(field.begin), static_cast<std::uint32_t>(field.size)};
    std::string& store = *tokens_.unescaped;
    const std::size_t start = store.size();
    append_unescaped(store, tokens_.text.substr(field.begin, field.size));
    const std::size_t size = store.size() - start;
    if (store.size() > kMaxText) throw TableError("CSV text is larger than 2 GiB");
    return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(size) | CsvField::kUnescaped};
  }

  static void append_unescaped(std::string& out, std::string_view chars) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
      out.push_back(chars[i]);
      if (chars[i] == '"') ++i;  // the second of a doubled pair
    }
  }

  Scanner scanner_;
  CsvTokens tokens_;
};

}  // namespace

void CsvColumnFields::add(CsvField field, std::string_view text) {
  fields.push_back(field);
  if (has_text) return;
  const NumberForm form = text.empty() ? NumberForm::none : number_form(text);
  if (!text.empty() && form == NumberForm::none) {
    has_text = true;
    wholes = {};
    reals = {};
    return;
  }
  const bool all_whole = !has_empty && !has_real;
  if (all_whole && form == NumberForm::whole) {
    const int64_t v = whole_value(text);
    if (v == 0 && text.starts_with('-')) negative_zeros.push_back(wholes.size());
    wholes.push_back(v);
    return;
  }
  if (all_whole) {  // the first field that ends the run of whole numbers
    reals.assign(wholes.begin(), wholes.end());
    for (const std::size_t row : negative_zeros) reals[row] = -0.0;
    wholes = {};
    negative_zeros = {};
  }
  has_empty |= text.empty();
  has_real |= form == NumberForm::real;
  reals.push_back(text.empty() ? NAN : real_value(text));
}

CsvTokens tokenize_csv(std::string_view text, char separator) {
  if (text.size() > kMaxText) throw TableError("CSV text is larger than 2 GiB");
  const std::size_t bad = invalid_utf8_offset(text);
  if (bad != text.size())
    throw TableError("invalid UTF-8 on " +
                     line_text(1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + bad, '\n'))));
  return Tokenizer(text, separator).run();
}

}  // namespace parvela::table
