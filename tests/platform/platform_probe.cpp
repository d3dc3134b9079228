// A console program for the console tests: it writes what the platform layer
// hands it to standard output, byte for byte.
//
//   parvela_platform_probe arguments TEXT...   each TEXT on a line of its own
//   parvela_platform_probe line TEXT           TEXT on a line, then the end
//                                              without flushing, as when the
//                                              program is ended
//   parvela_platform_probe console-line TEXT   the same on a console that
//                                              flush_console_lines set up
//   parvela_platform_probe secret              "hidden" or "shown" (whether
//                                              typing on standard input is kept
//                                              off the screen), then the secret
//                                              line read from it
//   parvela_platform_probe typed-secret IN OUT (Windows, standard input a
//                                              console) types the text of the
//                                              file IN and Enter into the
//                                              console, then writes what
//                                              "secret" writes into the file OUT
// Anything else exits with status 2.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/platform.h"
#include "platform/terminal.h"
#include "wide_text.h"

namespace {

using namespace parvela::platform;

void write_secret(std::ostream& out) {
  const bool hidden = HiddenTyping().active();
  out << (hidden ? "hidden" : "shown") << '\n';
  out << read_secret_line() << '\n';
}

#ifdef _WIN32
// Key presses in the console's input, as a person at the keyboard makes them.
bool type_into_console(const std::string& text) {
  std::vector<INPUT_RECORD> presses;
  for (const wchar_t key : parvela::testing::wide(text) + L'\r') {
    for (const bool down : {true, false}) {
      INPUT_RECORD press{};
      press.EventType = KEY_EVENT;
      press.Event.KeyEvent.bKeyDown = down;
      press.Event.KeyEvent.wRepeatCount = 1;
      press.Event.KeyEvent.wVirtualKeyCode = key == L'\r' ? VK_RETURN : 0;
      press.Event.KeyEvent.uChar.UnicodeChar = key;
      presses.push_back(press);
    }
  }
  DWORD written = 0;
  return WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), presses.data(), static_cast<DWORD>(presses.size()),
                            &written) &&
         written == presses.size();
}
#endif

}  // namespace

int main(int argc, char** argv) {
  use_binary_standard_output();
  const std::vector<std::string> arguments = utf8_arguments(argc, argv);
  if (arguments.size() >= 2 && arguments[1] == "arguments") {
    for (size_t i = 2; i < arguments.size(); ++i) std::cout << arguments[i] << '\n';
    return 0;
  }
  if (arguments.size() == 3 && (arguments[1] == "line" || arguments[1] == "console-line")) {
    if (arguments[1] == "console-line") flush_console_lines(std::cout);
    std::cout << arguments[2] << '\n';
    std::_Exit(0);
  }
  if (arguments.size() == 2 && arguments[1] == "secret") {
    write_secret(std::cout);
    return 0;
  }
#ifdef _WIN32
  if (arguments.size() == 4 && arguments[1] == "typed-secret") {
    std::ifstream in(utf8_path(arguments[2]), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!type_into_console(text)) return 3;
    std::ofstream out(utf8_path(arguments[3]), std::ios::binary);
    write_secret(out);
    return out ? 0 : 3;
  }
#endif
  return 2;
}
