// The fields of a CSV text, cut by RFC 4180 rules and kept as positions into
// the text, column by column, so that no field needs its own allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/read_options.h"

namespace parvela::table {

// Where a field's characters lie: in the text, or (for a quoted field with
// doubled quotes) in CsvTokens::unescaped.
struct CsvField {
  static constexpr std::uint32_t kUnescaped = std::uint32_t{1} << 31;
  std::uint32_t offset = 0;
  std::uint32_t size = 0;  // kUnescaped set: offset is into `unescaped`
};

// One column's fields, and their numbers worked out while the tokenizer has
// the bytes at hand: visiting them again later, column by column, would
// touch the whole text once per column.
struct CsvColumnFields {
  std::vector<CsvField> fields;
  bool has_text = false;  // a non-empty field that is not a number
  bool has_empty = false;
  bool has_real = false;        // a number that is not whole
  std::vector<int64_t> wholes;  // every value, while all are whole and none is empty
  // Rows among `wholes` written "-0", whose sign a real column keeps.
  std::vector<std::size_t> negative_zeros;
  std::vector<double> reals;  // every value (NaN for empty) once that no longer holds; none after a text

  void add(CsvField field, std::string_view text);
};

struct CsvTokens {
  std::string_view text;
  std::vector<std::string> header;
  std::vector<CsvColumnFields> columns;  // one per header field, one entry per row
  std::size_t rows = 0;
  RowLines lines;  // where each row began
  // Never moves once tokenized, so cells may point into it.
  std::shared_ptr<std::string> unescaped = std::make_shared<std::string>();

  std::string_view view(CsvField field) const {
    if (field.size & CsvField::kUnescaped)
      return std::string_view(*unescaped).substr(field.offset, field.size & ~CsvField::kUnescaped);
    return text.substr(field.offset, field.size);
  }
};

// Cuts `text` (UTF-8, an optional leading byte-order mark, LF or CR LF line
// ends) into a header and rows of fields separated by `separator`. Empty
// lines are skipped; a row with fewer fields than the header gets empty
// fields. Throws TableError for invalid UTF-8, an unbalanced quote, a
// character after a closing quote, or a row with more fields than the header,
// naming the line, and for a header of more than 16384 columns.
CsvTokens tokenize_csv(std::string_view text, char separator);

// The same cut for a text that arrives in pieces (a stream being inflated),
// so that it is never whole in memory. Every field is copied into the
// tokens' `unescaped` store (their `text` stays empty), except the fields of
// the column that `choose` picks from the header, if any: each row's goes to
// `divert` (empty for an empty or absent field) and is not kept.
class CsvPieceTokenizer {
 public:
  using Chooser = std::function<std::optional<std::size_t>(const std::vector<std::string>& header)>;
  CsvPieceTokenizer(char separator, Chooser choose, std::function<void(std::string_view)> divert);
  ~CsvPieceTokenizer();

  // Cuts the rows that end in `text` and returns the bytes they take; the
  // rest must begin the next piece. With `last` nothing follows and all of
  // it is cut. Throws the errors tokenize_csv throws, lines counted from the
  // start, as the faults are met: a text with two faults may report the one
  // of an earlier row first, where tokenize_csv checks UTF-8 before all else.
  std::size_t feed(std::string_view text, bool last);
  // The column diverted, once the header is cut.
  std::optional<std::size_t> diverted() const;
  CsvTokens finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace parvela::table
