/*
 * Builds the text field by field; line_started_ tells field whether a comma must come first, and
 * end_line clears it.
 */
#include "csv_text.h"

namespace parvela::sample_data {

CsvText& CsvText::field(std::string_view text) {
  if (line_started_) text_ += ',';
  line_started_ = true;
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    text_ += text;
    return *this;
  }
  text_ += '"';
  for (char c : text) {
    // Doubles inner quotes: a"b becomes "a""b".
    if (c == '"') text_ += '"';
    text_ += c;
  }
  text_ += '"';
  return *this;
}

void CsvText::end_line() {
  text_ += '\n';
  line_started_ = false;
}

}  // namespace parvela::sample_data
