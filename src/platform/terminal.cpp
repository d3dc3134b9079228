#include "platform/terminal.h"

#include <iostream>
#include <memory>

#ifdef _WIN32
// clang-format off: shellapi.h needs windows.h first.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <windows.h>
// clang-format on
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

#endif

std::vector<std::string> utf8_arguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  std::vector<std::string> arguments;
  for (int i = 0; wide && i < count; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.get()[i], -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.get()[i], -1, text.data(), size, nullptr, nullptr);
    arguments.push_back(std::move(text));
  }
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
    std::getline(std::cin, line);
    if (hidden.active()) std::cerr << '\n';  // the user's Enter was not echoed
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace parvela::platform
