// Whether a text is a plain file name on every system the users run: a name
// that can only mean a file in the folder it is joined to, on Windows as on
// POSIX. Names from the bucket or typed by a user are checked before they
// become local paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parvela::platform {

// Nothing for a plain file name; otherwise why it is not one, as a sentence
// to end a console line with. Refused: "", "." and "..", "/" or "\", control
// characters, any of < > : " | ? *, a trailing space or full stop, and the
// reserved device names of Windows (CON, PRN, AUX, NUL, COM0-9, LPT0-9,
// with or without an extension, in any case).
std::optional<std::string> plain_file_name_problem(std::string_view name);

}  // namespace parvela::platform
