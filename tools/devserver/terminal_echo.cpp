/*
 * Turns a terminal's echo off on construction and restores it on destruction, once for the Windows
 * console and once for termios. active_ is set only when the change succeeded, and without it the
 * destructor changes nothing.
 */
#include "terminal_echo.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace parvela::devserver {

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
  // TCSAFLUSH also discards input typed but not yet read, so keys pressed before the echo went off
  // are not taken as input.
  active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminal) == 0;
}

HiddenTyping::~HiddenTyping() {
  termios terminal{};
  if (!active_ || tcgetattr(STDIN_FILENO, &terminal) != 0) return;
  terminal.c_lflag = static_cast<tcflag_t>(saved_);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminal);
}

#endif

}  // namespace parvela::devserver
