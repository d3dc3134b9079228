/*
 * Tests a name against a chain of rules that stops at the first one broken, then words the result.
 * The rules sit in file_name_problem, and plain_file_name_problem only puts its answer into a
 * sentence, so the two agree on which names are plain. No state is kept between calls. The name is
 * examined as UTF-8 bytes: those from 0x80 up pass the character checks and matter only to the
 * length and to the superscript device digits.
 */
#include "platform/plain_file_name.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace parvela::platform {
namespace {

constexpr std::string_view forbidden_characters = "<>:\"|?*";

std::string upper_ascii(std::string_view text) {
  std::string upper(text);
  // Only a to z change, whatever the locale, so the UTF-8 bytes of a superscript reach the device
  // comparison unaltered.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
  return upper;
}

// Windows takes the part before the first full stop, trailing spaces
// dropped, as the device: "nul.txt" and "COM1 .csv" both name a device.
bool is_reserved_device_name(std::string_view name) {
  // Without a full stop, find gives npos and substr keeps the whole name.
  std::string_view stem = name.substr(0, name.find('.'));
  while (stem.ends_with(' ')) stem.remove_suffix(1);
  const std::string device = upper_ascii(stem);
  static constexpr std::array<std::string_view, 4> plain = {"CON", "PRN", "AUX", "NUL"};
  if (std::find(plain.begin(), plain.end(), device) != plain.end()) return true;
  // COM and LPT take a digit, or the superscripts ¹ ² ³ written in UTF-8.
  if (!device.starts_with("COM") && !device.starts_with("LPT")) return false;
  // The prefix test guarantees three characters, so substr cannot throw. "COM" alone leaves an
  // empty number and "COM10" leaves two digits; neither is reserved.
  const std::string_view number = std::string_view(device).substr(3);
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" || number == "\xC2\xB2" ||
         number == "\xC2\xB3";
}

}  // namespace

std::size_t file_name_length(std::string_view utf8_name, NameLength how) {
  if (how == NameLength::utf8_bytes) return utf8_name.size();
  std::size_t units = 0;
  // Counts lead bytes, so the input is taken to be well-formed UTF-8. The bytes ED 95 9C (one
  // Korean syllable) give 1 unit, F0 9F 98 80 give 2.
  for (const char c : utf8_name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    units += byte >= 0xF0 ? 2 : 1;        // four bytes: beyond U+FFFF, a surrogate pair
  }
  return units;
}

std::optional<FileNameProblem> file_name_problem(std::string_view name) {
  using Kind = FileNameProblem::Kind;
  if (name.empty()) return FileNameProblem{Kind::empty};
  if (name == "." || name == "..") return FileNameProblem{Kind::folder};
  for (const char c : name) {
    if (c == '/' || c == '\\') return FileNameProblem{Kind::path_separator};
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
    // refuse Korean names as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return FileNameProblem{Kind::control_character};
    if (forbidden_characters.find(c) != std::string_view::npos) return FileNameProblem{Kind::windows_character, c};
  }
  // back() needs a name that is not empty, which the first check ensures.
  if (name.back() == ' ' || name.back() == '.') return FileNameProblem{Kind::trailing_space_or_full_stop};
  if (is_reserved_device_name(name)) return FileNameProblem{Kind::device_name};
  if (file_name_length(name, kFileNameLength) > kMaxFileNameLength) return FileNameProblem{Kind::too_long};
  return std::nullopt;
}

std::optional<std::string> plain_file_name_problem(std::string_view name) {
  const std::optional<FileNameProblem> problem = file_name_problem(name);
  if (!problem) return std::nullopt;
  switch (problem->kind) {
    case FileNameProblem::Kind::empty: return "The name is empty";
    case FileNameProblem::Kind::folder: return "The name stands for a folder";
    case FileNameProblem::Kind::path_separator: return "The name holds a path separator";
    case FileNameProblem::Kind::control_character: return "The name holds a control character";
    case FileNameProblem::Kind::windows_character:
      return std::string("The name holds the character ") + problem->character + ", which Windows does not allow";
    case FileNameProblem::Kind::trailing_space_or_full_stop: return "The name ends with a space or a full stop";
    case FileNameProblem::Kind::device_name: return "The name is reserved for a device on Windows";
    case FileNameProblem::Kind::too_long:
      return std::string("The name is longer than the ") + std::to_string(kMaxFileNameLength) +
             (kFileNameLength == NameLength::utf8_bytes ? " bytes" : " UTF-16 code units") + " a file name may have";
  }
  return "The name is not a plain file name";
}

}  // namespace parvela::platform
