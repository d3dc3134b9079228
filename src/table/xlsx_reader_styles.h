// Which cell styles of a workbook show numbers as dates or times. Excel keeps
// a date as a day count; only the style's number format marks it as a date.
#pragma once

#include <pugixml.hpp>

#include <string_view>
#include <vector>

namespace parvela::table {

// True for a format code with a date or time token (d, m, y, h, s) outside
// quoted text, escapes and bracketed sections such as colours or locales;
// elapsed-time brackets ([h], [mm], [ss]) count as time tokens.
bool is_date_format(std::string_view code);

// One flag per entry of cellXfs in a styles part: whether a cell of that style
// holds a date. Built-in formats 14-22 and 45-47, and the East Asian date
// formats 27-36 and 50-58, are dates; custom formats are judged by their code.
std::vector<bool> date_styles(const pugi::xml_document& styles);

}  // namespace parvela::table
