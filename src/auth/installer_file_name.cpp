/*
 * Picks the local name of a downloaded installer in three steps: the name in the reply's header,
 * cut to its last component and taken only when it passes the name check; then the last segment of
 * the address; then a fixed name.
 */
#include "auth/installer_file_name.h"

#include "http/ascii.h"
#include "http/content_disposition.h"
#include "platform/plain_file_name.h"
#include "platform/utf8.h"

namespace parvela {
namespace {

constexpr char fallback_file_name[] = "Parvela_최신버전_setup.exe";

// Cuts at either separator, so "a\b/setup.exe" gives "setup.exe". A trailing separator leaves an
// empty view, which the size test of is_safe_installer_name refuses.
std::string_view last_component(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\");
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

}  // namespace

bool is_safe_installer_name(std::string_view name) {
  constexpr std::string_view extension = ".exe";
  // Ending in ".exe" also rules out the trailing blank or full stop that Windows would drop.
  return name.size() > extension.size() &&
         http::equal_ignoring_case(name.substr(name.size() - extension.size()), extension) &&
         platform::is_valid_utf8(name) && !platform::plain_file_name_problem(name);
}

std::string get_filename_from_response(const std::string& content_disposition, const std::string& installer_address) {
  if (const auto offered = http::disposition_filename(content_disposition)) {
    const std::string_view name = last_component(*offered);
    if (is_safe_installer_name(name)) return std::string(name);
  }
  // Without a '/' rfind returns npos, and npos + 1 wraps to 0, so the whole address becomes the
  // segment.
  const std::string segment = installer_address.substr(installer_address.rfind('/') + 1);
  if (segment.empty() || segment.find('.') == std::string::npos) return fallback_file_name;
  return segment;
}

}  // namespace parvela
