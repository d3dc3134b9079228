// Comma-separated text as the listing files carry it: UTF-8, LF line ends,
// a field quoted only when it holds a comma, a quote or a line break.
#pragma once

#include <string>
#include <string_view>

namespace parvela::sample_data {

class CsvText {
 public:
  // Appends one field to the current line.
  CsvText& field(std::string_view text);
  CsvText& field(int64_t number) { return field(std::string_view(std::to_string(number))); }
  void end_line();

  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool line_started_ = false;
};

}  // namespace parvela::sample_data
