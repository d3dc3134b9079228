// The text of a reply body as UTF-8, decoded by the charset its
// "Content-Type" declares. UTF-8 and US-ASCII bodies, and bodies that declare
// no charset, are taken as they are; ISO-8859-1 (Latin-1) is converted.
// Any other charset is taken as UTF-8 too: the JSON and the markers the
// callers look for are ASCII, and a body that is not valid UTF-8 then fails
// where it is parsed instead of being guessed at.
#pragma once

#include <string>
#include <string_view>

namespace parvela::http {

// The charset parameter of a "Content-Type" value in lower case; empty when none.
std::string declared_charset(std::string_view content_type);

std::string decode_text(std::string_view body, std::string_view content_type);

}  // namespace parvela::http
