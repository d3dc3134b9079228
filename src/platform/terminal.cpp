#include "platform/terminal.h"

#include <iostream>
#include <memory>
#include <string_view>

#ifdef _WIN32
// shellapi.h needs windows.h first.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace parvela::platform {

#ifdef _WIN32

HiddenTyping::HiddenTyping() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return;
  saved_ = mode;
  active_ = SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
}

HiddenTyping::~HiddenTyping() {
  if (active_) SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), static_cast<DWORD>(saved_));
}

namespace {

std::string utf8_text(std::wstring_view wide) {
  const int length = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
  return text;
}

// A console hands typed text to narrow reads in its code page, which has no
// Korean characters (or, on a Korean system, gives them in CP949), so a
// console is read in UTF-16. False, and nothing read, for anything else.
bool read_console_line(std::string& line) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return false;
  std::wstring typed;
  wchar_t buffer[256];
  DWORD read = 0;
  while (typed.find(L'\n') == std::wstring::npos && ReadConsoleW(input, buffer, 256, &read, nullptr) && read > 0) {
    typed.append(buffer, read);
  }
  line = utf8_text(std::wstring_view(typed).substr(0, typed.find(L'\n')));
  return true;
}

}  // namespace

#else

HiddenTyping::HiddenTyping() {
  termios terminal{};
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &terminal) != 0) return;
  saved_ = terminal.c_lflag;
  terminal.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminal) == 0;
}

HiddenTyping::~HiddenTyping() {
  termios terminal{};
  if (!active_ || tcgetattr(STDIN_FILENO, &terminal) != 0) return;
  terminal.c_lflag = static_cast<tcflag_t>(saved_);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminal);
}

namespace {

// A terminal here hands over the bytes typed, which are UTF-8 in the
// terminal's UTF-8 locale, so it is read like a pipe.
bool read_console_line(std::string&) { return false; }

}  // namespace

#endif

std::vector<std::string> utf8_arguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  std::vector<std::string> arguments;
  for (int i = 0; wide && i < count; ++i) arguments.push_back(utf8_text(wide.get()[i]));
  return arguments;
#else
  return std::vector<std::string>(argv, argv + argc);
#endif
}

void use_binary_standard_output() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

void flush_console_lines(std::ostream& console) { console.setf(std::ios::unitbuf); }

std::string read_secret_line() {
  std::string line;
  {
    const HiddenTyping hidden;
    if (!read_console_line(line)) std::getline(std::cin, line);
    if (hidden.active()) std::cerr << '\n';  // the user's Enter was not echoed
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace parvela::platform
