// Whether a text is a plain file name on every system the users run: a name
// that can only mean a file in the folder it is joined to, on Windows as on
// POSIX, and that the platform's file systems can hold. Names from the
// bucket or typed by a user are checked before they become local paths.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace parvela::platform {

// How a file system counts the length of a name, and its limit: ext4 and
// the other Linux file systems take 255 bytes (of UTF-8 here), NTFS 255
// UTF-16 code units.
enum class NameLength { utf8_bytes, utf16_units };
inline constexpr std::size_t kMaxFileNameLength = 255;
#ifdef _WIN32
inline constexpr NameLength kFileNameLength = NameLength::utf16_units;
#else
inline constexpr NameLength kFileNameLength = NameLength::utf8_bytes;
#endif

// The length of a UTF-8 name counted the given way (a code point beyond
// U+FFFF is two UTF-16 units).
std::size_t file_name_length(std::string_view utf8_name, NameLength how);

struct FileNameProblem {
  enum class Kind {
    empty,
    folder,             // "." or ".."
    path_separator,     // "/" or "\"
    control_character,  // below U+0020, or DEL
    windows_character,  // one of < > : " | ? *
    trailing_space_or_full_stop,
    device_name,  // CON, PRN, AUX, NUL, COM0-9, LPT0-9, with or without an extension, in any case
    too_long,     // past kMaxFileNameLength, counted as kFileNameLength
  };
  Kind kind;
  char character = '\0';  // the refused character of windows_character
};

// The first problem found, in the order of Kind; nothing for a plain name.
std::optional<FileNameProblem> file_name_problem(std::string_view name);

// Nothing for a plain file name; otherwise why it is not one, as a sentence
// to end a console line with.
std::optional<std::string> plain_file_name_problem(std::string_view name);

}  // namespace parvela::platform
