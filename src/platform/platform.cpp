#include "platform.h"

#include <cstdlib>
#include <ctime>

namespace parvela::platform {

std::filesystem::path utf8_path(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string path_utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path home_folder() {
#ifdef _WIN32
  if (const wchar_t* profile = _wgetenv(L"USERPROFILE")) return std::filesystem::path(profile);
#else
  if (const char* home = std::getenv("HOME")) return utf8_path(home);
#endif
  return working_folder();
}

std::filesystem::path working_folder() { return std::filesystem::current_path(); }

std::tm local_time(std::chrono::system_clock::time_point moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm calendar{};
#ifdef _WIN32
  localtime_s(&calendar, &seconds);
#else
  localtime_r(&seconds, &calendar);
#endif
  return calendar;
}

std::string local_time_text(const char* format) {
  const std::tm local = local_time(std::chrono::system_clock::now());
  char text[128];
  return std::string(text, std::strftime(text, sizeof text, format, &local));
}

}  // namespace parvela::platform
