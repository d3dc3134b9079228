// The file name that a "Content-Disposition" value offers (RFC 6266): the
// "filename*" parameter when it is in UTF-8 (RFC 8187, percent-decoded), else
// the "filename" parameter, a token or a quoted string. Every other parameter
// is passed over. A value that breaks the grammar offers no name at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parvela::http {

std::optional<std::string> disposition_filename(std::string_view value);

}  // namespace parvela::http
