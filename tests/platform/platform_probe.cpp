// A console program for the console tests: it writes what the platform layer
// hands it to standard output, byte for byte.
//
//   parvela_platform_probe arguments TEXT...   each TEXT on a line of its own
//   parvela_platform_probe secret              "hidden" or "shown" (whether
//                                              typing on standard input is kept
//                                              off the screen), then the secret
//                                              line read from it
// Anything else exits with status 2.
#include <iostream>

#include "platform/terminal.h"

int main(int argc, char** argv) {
  using namespace parvela::platform;
  use_binary_standard_output();
  const std::vector<std::string> arguments = utf8_arguments(argc, argv);
  if (arguments.size() >= 2 && arguments[1] == "arguments") {
    for (size_t i = 2; i < arguments.size(); ++i) std::cout << arguments[i] << '\n';
    return 0;
  }
  if (arguments.size() == 2 && arguments[1] == "secret") {
    const bool hidden = HiddenTyping().active();
    std::cout << (hidden ? "hidden" : "shown") << '\n';
    std::cout << read_secret_line() << '\n';
    return 0;
  }
  return 2;
}
