// The console of the programs: their arguments, standard output as bytes,
// console lines that are out as soon as they are written, and a secret read
// without echo from a terminal (as a plain line from a pipe or a file).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace parvela::platform {

// The program's arguments as UTF-8 texts (on Windows from the wide command
// line, since the narrow one loses Korean characters).
std::vector<std::string> utf8_arguments(int argc, char** argv);

// Standard output takes bytes as they are: no LF to CR LF translation.
void use_binary_standard_output();

// Every write to `console` goes out at once, also when the stream is a file
// or a pipe, which would otherwise hold the lines back until its buffer
// fills or the program ends.
void flush_console_lines(std::ostream& console);

// Keeps a typed secret off the screen: while a HiddenTyping lives, a
// terminal on standard input does not echo what is typed. When standard
// input is no terminal (a pipe, a file) it changes nothing.
class HiddenTyping {
 public:
  HiddenTyping();
  ~HiddenTyping();  // puts the echo back as it was
  HiddenTyping(const HiddenTyping&) = delete;
  HiddenTyping& operator=(const HiddenTyping&) = delete;

  // True when standard input is a terminal whose echo was turned off.
  bool active() const { return active_; }

 private:
  bool active_ = false;
  unsigned long saved_ = 0;  // the terminal's echo setting before
};

// One line of standard input without its line end; echo stays off while it
// is typed and is restored afterwards. Empty at the end of the input.
std::string read_secret_line();

}  // namespace parvela::platform
