// Putting listing texts into a map page without letting them become markup
// or script: escaping for HTML text and attributes, and JSON that is safe
// inside a <script> element.
#pragma once

#include <string>
#include <string_view>

namespace parvela::listings::maps {

// &, <, >, " and ' as character references; everything else unchanged.
std::string html_escape(std::string_view text);

// Appends `text` as a JSON string literal, quotes included, in which <, >, &,
// U+2028 and U+2029 are also written as \u escapes: nothing in it can close
// the script element or start a comment, and JavaScript reads it as JSON does.
void append_script_string(std::string& out, std::string_view text);

}  // namespace parvela::listings::maps
