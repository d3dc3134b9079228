#include "table/csv_reader_tokens.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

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

// Raised where the text ends inside a row while more of it is to come.
struct RowContinues {};

class Scanner {
 public:
  Scanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

  bool at_end() const { return pos_ >= text_.size(); }
  std::size_t line() const { return line_; }
  std::size_t pos() const { return pos_; }
  std::string_view text() const { return text_; }
  void skip(std::size_t n) { pos_ += n; }
  // The next piece of a text, read from its start; line numbers run on.
  void continue_with(std::string_view text, bool last) {
    text_ = text;
    pos_ = 0;
    last_ = last;
  }
  bool last() const { return last_; }
  // Back to where a row began, for it to be read again with more text.
  void rewind(std::size_t pos, std::size_t line) {
    pos_ = pos;
    line_ = line;
  }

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
    if ((p == text_.size() || text_[p] == '\n') && field.size > 0 && text_[p - 1] == '\r') --field.size;
    return terminate(p);
  }

  FieldEnd quoted(RawField& field) {
    const std::size_t first_line = line_;
    field.quoted = true;
    field.begin = pos_ + 1;
    std::size_t p = field.begin;
    for (;;) {
      const void* hit = std::memchr(text_.data() + p, '"', text_.size() - p);
      if (!hit) {
        if (!last_) throw RowContinues{};
        throw TableError("unbalanced quote in the field starting on " + line_text(first_line));
      }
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
    // A CR that ends the piece may be the first half of a line end.
    if (p + 1 == text_.size() && text_[p] == '\r' && !last_) throw RowContinues{};
    if (p < text_.size() && text_[p] != separator_ && text_[p] != '\n')
      throw TableError("unexpected character after a closing quote on " + line_text(line_));
    return terminate(p);
  }

  // Line breaks inside quotes are rare: jump from one to the next.
  std::size_t newlines(std::size_t from, std::size_t to) const {
    std::size_t count = 0;
    for (const char *p = text_.data() + from, *end = text_.data() + to;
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
  bool last_ = true;  // whether the text ends where this piece does
};

bool is_blank_line(const RawField& field, FieldEnd end) {
  return end != FieldEnd::separator && !field.quoted && field.size == 0;
}

// Where a field's characters go: left in the text, which the tokens point
// into, or copied into the tokens' own store so that a piece of a stream can
// go once it is cut.
enum class FieldStore { in_text, copied };

class Tokenizer {
 public:
  Tokenizer(std::string_view text, char separator, FieldStore fields) : scanner_(text, separator), fields_(fields) {
    tokens_.text = fields == FieldStore::in_text ? text : std::string_view();
  }

  CsvTokens run() {
    feed_piece();
    return std::move(tokens_);
  }

  // Cuts the rows of `text`, a piece of the stream, that end in it, and
  // returns the bytes they take; the rest comes again at the start of the
  // next piece. With `last` the text ends here and all of it is cut.
  std::size_t feed(std::string_view text, bool last) {
    scanner_.continue_with(text, last);
    return feed_piece();
  }

  void divert(CsvPieceTokenizer::Chooser choose, std::function<void(std::string_view)> fields) {
    choose_ = std::move(choose);
    divert_ = std::move(fields);
  }
  std::optional<std::size_t> diverted() const {
    return diverted_ == kNone ? std::nullopt : std::optional<std::size_t>(diverted_);
  }
  std::size_t line() const { return scanner_.line(); }
  CsvTokens take() { return std::move(tokens_); }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::size_t feed_piece() {
    std::size_t done = 0;
    std::size_t done_line = scanner_.line();
    try {
      if (!header_read_) read_header();
      done = scanner_.pos();
      done_line = scanner_.line();
      while (!scanner_.at_end()) {
        read_row();
        done = scanner_.pos();
        done_line = scanner_.line();
      }
    } catch (const RowContinues&) {
      scanner_.rewind(done, done_line);
    }
    return done;
  }

  // Always read from the start of the text: a header that goes on in the
  // next piece is read again from there.
  void read_header() {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::string_view text = scanner_.text();
    if (!scanner_.last() && text.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(text))
      throw RowContinues{};
    if (text.starts_with(kByteOrderMark)) scanner_.skip(kByteOrderMark.size());
    RawField field;
    FieldEnd end = FieldEnd::input;
    do {
      if (scanner_.at_end()) {
        if (!scanner_.last()) throw RowContinues{};
        header_read_ = true;
        return;
      }
      end = next(field);
    } while (is_blank_line(field, end));
    std::vector<std::string> header;
    for (;;) {
      header.emplace_back(field_view(field));
      if (header.size() > kMaxColumns)
        throw TableError("the header has more than " + std::to_string(kMaxColumns) + " columns");
      if (end != FieldEnd::separator) break;
      end = next(field);
    }
    header_read_ = true;
    tokens_.header = std::move(header);
    tokens_.columns.resize(tokens_.header.size());
    if (choose_) diverted_ = choose_(tokens_.header).value_or(kNone);
  }

  // A row is cut whole before any of it is kept, so that one that goes on
  // in the next piece leaves nothing behind.
  void read_row() {
    const std::size_t line = scanner_.line();
    RawField field;
    FieldEnd end = next(field);
    if (is_blank_line(field, end)) return;
    row_.clear();
    for (;;) {
      if (row_.size() == tokens_.columns.size())
        throw TableError(line_text(line) + " has more fields than the header's " +
                         std::to_string(tokens_.columns.size()));
      row_.push_back(field);
      if (end != FieldEnd::separator) break;
      end = next(field);
    }
    for (std::size_t column = 0; column < tokens_.columns.size(); ++column) {
      if (column == diverted_) {
        divert_(column < row_.size() ? field_view(row_[column]) : std::string_view());
      } else if (column < row_.size()) {
        const CsvField stored = store(row_[column]);
        tokens_.columns[column].add(stored, tokens_.view(stored));
      } else {
        tokens_.columns[column].add({}, {});
      }
    }
    tokens_.lines.add(tokens_.rows, line);
    ++tokens_.rows;
  }

  // The next field; one that reaches the end of a piece belongs to a row that
  // goes on in the next.
  FieldEnd next(RawField& field) {
    const FieldEnd end = scanner_.next(field);
    if (end == FieldEnd::input && !scanner_.last()) throw RowContinues{};
    return end;
  }

  // The field's characters, its doubled quotes made single.
  std::string_view field_view(const RawField& field) {
    const std::string_view chars = scanner_.text().substr(field.begin, field.size);
    if (!field.doubled_quotes) return chars;
    scratch_.clear();
    append_unescaped(scratch_, chars);
    return scratch_;
  }

  CsvField store(const RawField& field) {
    if (!field.doubled_quotes && fields_ == FieldStore::in_text)
      return {static_cast<std::uint32_t>(field.begin), static_cast<std::uint32_t>(field.size)};
    std::string& store = *tokens_.unescaped;
    const std::size_t start = store.size();
    const std::string_view chars = scanner_.text().substr(field.begin, field.size);
    if (field.doubled_quotes)
      append_unescaped(store, chars);
    else
      store.append(chars);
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
  FieldStore fields_;
  CsvTokens tokens_;
  bool header_read_ = false;
  std::vector<RawField> row_;
  std::string scratch_;
  CsvPieceTokenizer::Chooser choose_;
  std::function<void(std::string_view)> divert_;
  std::size_t diverted_ = kNone;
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

namespace {

// `text` begins on line `first_line`.
void check_utf8(std::string_view text, std::size_t first_line) {
  const std::size_t bad = invalid_utf8_offset(text);
  if (bad != text.size())
    throw TableError("invalid UTF-8 on " + line_text(first_line + static_cast<std::size_t>(std::count(
                                                                      text.begin(), text.begin() + bad, '\n'))));
}

}  // namespace

CsvTokens tokenize_csv(std::string_view text, char separator) {
  if (text.size() > kMaxText) throw TableError("CSV text is larger than 2 GiB");
  check_utf8(text, 1);
  return Tokenizer(text, separator, FieldStore::in_text).run();
}

struct CsvPieceTokenizer::State {
  Tokenizer tokenizer;
};

CsvPieceTokenizer::CsvPieceTokenizer(char separator, Chooser choose, std::function<void(std::string_view)> divert)
    : state_(std::make_unique<State>(State{Tokenizer({}, separator, FieldStore::copied)})) {
  state_->tokenizer.divert(std::move(choose), std::move(divert));
}

CsvPieceTokenizer::~CsvPieceTokenizer() = default;

std::size_t CsvPieceTokenizer::feed(std::string_view text, bool last) {
  const std::size_t first_line = state_->tokenizer.line();
  const std::size_t cut = state_->tokenizer.feed(text, last);
  // Only the ASCII bytes of a text decide where it is cut, so the check may
  // follow the cut; the bytes not yet cut are checked with the next piece.
  check_utf8(text.substr(0, cut), first_line);
  return cut;
}

std::optional<std::size_t> CsvPieceTokenizer::diverted() const { return state_->tokenizer.diverted(); }

CsvTokens CsvPieceTokenizer::finish() { return state_->tokenizer.take(); }

}  // namespace parvela::table
