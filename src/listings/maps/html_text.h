// Putting listing texts into a map page without letting them become markup
// or script: escaping for HTML text and attributes, percent-encoding for the
// parts of a link address, and JSON that is safe inside a <script> element.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace parvela::listings::maps {

// &, <, >, " and ' as character references; everything else unchanged.
std::string html_escape(std::string_view text);

// Every byte outside the unreserved characters (letters, digits, - . _ ~) as
// %XX, so the text stays one path segment or one query value.
std::string percent_encode(std::string_view text);

// The JSON text of `data` with <, >, &, U+2028 and U+2029 written as \u
// escapes: nothing in it can close the script element or start a comment,
// and it reads the same as a JavaScript literal. Invalid UTF-8 becomes U+FFFD.
std::string script_json(const nlohmann::json& data);

}  // namespace parvela::listings::maps
