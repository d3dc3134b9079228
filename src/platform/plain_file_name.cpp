#include "platform/plain_file_name.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace parvela::platform {
namespace {

constexpr std::string_view forbidden_characters = "<>:\"|?*";

std::string upper_ascii(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
  return upper;
}

// Windows takes the part before the first full stop, trailing spaces
// dropped, as the device: "nul.txt" and "COM1 .csv" both name a device.
bool is_reserved_device_name(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (stem.ends_with(' ')) stem.remove_suffix(1);
  const std::string device = upper_ascii(stem);
  static constexpr std::array<std::string_view, 4> plain = {"CON", "PRN", "AUX", "NUL"};
  if (std::find(plain.begin(), plain.end(), device) != plain.end()) return true;
  // COM and LPT take a digit, or the superscripts ¹ ² ³ written in UTF-8.
  if (!device.starts_with("COM") && !device.starts_with("LPT")) return false;
  const std::string_view number = std::string_view(device).substr(3);
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" || number == "\xC2\xB2" ||
         number == "\xC2\xB3";
}

}  // namespace

std::optional<std::string> plain_file_name_problem(std::string_view name) {
  if (name.empty()) return "The name is empty";
  if (name == "." || name == "..") return "The name stands for a folder";
  for (const char c : name) {
    if (c == '/' || c == '\\') return "The name holds a path separator";
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "The name holds a control character";
    if (forbidden_characters.find(c) != std::string_view::npos) {
      return std::string("The name holds the character ") + c + ", which Windows does not allow";
    }
  }
  if (name.back() == ' ' || name.back() == '.') return "The name ends with a space or a full stop";
  if (is_reserved_device_name(name)) return "The name is reserved for a device on Windows";
  return std::nullopt;
}

}  // namespace parvela::platform
