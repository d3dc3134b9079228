// The "Content-Disposition" of the installer download. The name it offers
// reads back the same when written again, quoted or in UTF-8 percent form;
// and the file name the download takes from it is always a plain name of a
// Windows program that stays in the download folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "auth/installer_file_name.h"
#include "http/content_disposition.h"
#include "platform/plain_file_name.h"

namespace {

// What a quoted string can carry: no control character but the tab.
bool quotable(std::string_view name) {
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) return false;
  }
  return true;
}

std::string quoted(std::string_view name) {
  std::string text = "\"";
  for (const char c : name) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text + "\"";
}

std::string percent_encoded(std::string_view name) {
  std::string text;
  for (const char c : name) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
    text += hex;
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string value(reinterpret_cast<const char*>(data), size);
  if (const auto name = parvela::http::disposition_filename(value)) {
    if (quotable(*name) && parvela::http::disposition_filename("attachment; filename=" + quoted(*name)) != name) {
      std::abort();
    }
    if (parvela::http::disposition_filename("attachment; filename*=UTF-8''" + percent_encoded(*name)) != name) {
      std::abort();
    }
  }
  const std::string file =
      parvela::get_filename_from_response(value, "https://example.com/static/downloads/Parvela_v1.0.0_setup.exe");
  if (parvela::platform::plain_file_name_problem(file) || !parvela::is_safe_installer_name(file)) std::abort();
  return 0;
}
