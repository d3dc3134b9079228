#include "auth/installer_file_name.h"

#include <array>

#include "http/ascii.h"
#include "http/content_disposition.h"
#include "platform/utf8.h"

namespace parvela {
namespace {

constexpr char fallback_file_name[] = "Parvela_최신버전_setup.exe";

std::string_view last_component(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\");
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

bool has_forbidden_char(std::string_view name) {
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) return true;
  }
  return false;
}

// Windows opens a device for these names whatever extension follows, and
// ignores blanks before the first full stop.
bool is_reserved_device_name(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  static constexpr std::array<std::string_view, 4> devices = {"con", "prn", "aux", "nul"};
  for (const std::string_view device : devices) {
    if (http::equal_ignoring_case(stem, device)) return true;
  }
  const std::string lower = http::ascii_lower(stem);
  return lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) && lower[3] >= '1' &&
         lower[3] <= '9';
}

}  // namespace

bool is_safe_installer_name(std::string_view name) {
  constexpr std::string_view extension = ".exe";
  // Ending in ".exe" also rules out the trailing blank or full stop that Windows would drop.
  return name.size() > extension.size() &&
         http::equal_ignoring_case(name.substr(name.size() - extension.size()), extension) &&
         !has_forbidden_char(name) && !is_reserved_device_name(name) && platform::is_valid_utf8(name);
}

std::string get_filename_from_response(const std::string& content_disposition, const std::string& installer_address) {
  if (const auto offered = http::disposition_filename(content_disposition)) {
    const std::string_view name = last_component(*offered);
    if (is_safe_installer_name(name)) return std::string(name);
  }
  const std::string segment = installer_address.substr(installer_address.rfind('/') + 1);
  if (segment.empty() || segment.find('.') == std::string::npos) return fallback_file_name;
  return segment;
}

}  // namespace parvela
