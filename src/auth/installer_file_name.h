// The local file name of a downloaded installer. A name the server offers
// decides which file in the download folder is written and later started,
// so only a plain Windows program name is taken; anything else falls back
// to the name in the installer address.
#pragma once

#include <string>
#include <string_view>

namespace parvela {

// A plain file name ending in ".exe" (any case) and valid UTF-8: the rules of
// platform::plain_file_name_problem (no control character, none of
// < > : " / \ | ? *, no reserved device name such as "NUL" or "COM0.exe").
bool is_safe_installer_name(std::string_view name);

// The last path component of the "filename" (or UTF-8 "filename*") parameter
// of the reply's "Content-Disposition" value (empty when absent) when it is a
// safe installer name; else the last segment of the installer address, or
// "Parvela_최신버전_setup.exe" when that segment is empty or has no ".".
std::string get_filename_from_response(const std::string& content_disposition, const std::string& installer_address);

}  // namespace parvela
