// UTF-16 text from UTF-8 for the tests that call the wide Windows API
// themselves, so that what they hand the system does not depend on the code
// under test.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <string>

namespace parvela::testing {

inline std::wstring wide(const std::string& utf8) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
  return text;
}

}  // namespace parvela::testing
#endif
