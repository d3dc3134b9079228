/*
 * Decides which cell styles make a number a date. Each custom format code is scanned once and its
 * verdict kept by format id; the cell styles are then walked in order, and each takes the verdict
 * of its id, or that of the built-in ranges when the workbook defines no such id.
 */
#include "table/xlsx_reader_styles.h"

#include <cstring>
#include <map>
#include <string>

namespace parvela::table {
namespace {

bool is_builtin_date(unsigned id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// strchr also finds the terminating null, so a null character is ruled out first.
bool is_date_letter(char c) { return c != '\0' && std::strchr("dmyhsDMYHS", c) != nullptr; }

}  // namespace

bool is_date_format(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == ';') return false;  // later sections are for negatives, zero and text
    if (c == '"') {
      const std::size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      // Resumes after the closing quote: in 0" days" the letters are skipped and the code is no
      // date.
      i = close;
    } else if (c == '[') {
      const std::size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) return false;
      if (close > i + 1 && std::strchr("hmsHMS", code[i + 1])) return true;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is shown or padded, not interpreted
    } else if (is_date_letter(c)) {
      return true;
    }
  }
  return false;
}

std::vector<bool> date_styles(const pugi::xml_document& styles) {
  const pugi::xml_node sheet = styles.child("styleSheet");
  std::map<unsigned, bool> custom;
  for (const pugi::xml_node format : sheet.child("numFmts").children("numFmt"))
    custom[format.attribute("numFmtId").as_uint()] = is_date_format(format.attribute("formatCode").value());
  std::vector<bool> flags;
  for (const pugi::xml_node xf : sheet.child("cellXfs").children("xf")) {
    const unsigned id = xf.attribute("numFmtId").as_uint();
    const auto found = custom.find(id);
    // A workbook's own definition wins even for a built-in id. Every xf adds a flag, so positions
    // match the style index of the cells; one without a numFmtId reads as 0, which is no date
    // unless redefined.
    flags.push_back(found != custom.end() ? found->second : is_builtin_date(id));
  }
  return flags;
}

}  // namespace parvela::table
