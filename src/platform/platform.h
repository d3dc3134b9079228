// The few facts and actions the program takes from the operating system.
// Everything that differs between Windows and POSIX lives in platform.cpp.
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace parvela::platform {

// A path from UTF-8 text; Korean file names survive on Windows.
std::filesystem::path utf8_path(std::string_view utf8);

// The UTF-8 text of a path.
std::string path_utf8(const std::filesystem::path& path);

// The user's home folder (USERPROFILE on Windows, HOME elsewhere).
std::filesystem::path home_folder();

// The current working folder.
std::filesystem::path working_folder();

// The calendar time of a moment in the computer's time zone.
std::tm local_time(std::chrono::system_clock::time_point moment);

// The current local time written with a strftime format.
std::string local_time_text(const char* format);

}  // namespace parvela::platform
