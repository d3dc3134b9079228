/*
 * Judges the text as it would stand after a key press, so half-typed entries such as a lone "-"
 * have to pass.
 */
#include "listings/search/entry_check.h"

#include "table/number_text.h"

namespace parvela::listings {
namespace {

bool reads_as_real_number(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  // Strips plain spaces alone from both ends; a text of nothing but spaces has already been
  // refused above.
  return table::read_decimal_number(text.substr(first, text.find_last_not_of(' ') - first + 1)).has_value();
}

}  // namespace

bool number_entry_accepts(std::string_view text) { return text.empty() || text == "-" || reads_as_real_number(text); }

std::string number_entry_warning(std::string_view widget_name) {
  if (widget_name == "e_floor_min" || widget_name == "e_floor_max") {
    return "숫자와 음수 기호(-)만 입력할 수 있습니다.";
  }
  return "숫자만 입력할 수 있습니다.";
}

}  // namespace parvela::listings
