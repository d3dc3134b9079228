// Keeps a typed password off the screen: while a HiddenTyping lives, a
// terminal on standard input does not echo what is typed. When standard input
// is no terminal (a pipe, a file) it changes nothing.
#pragma once

namespace parvela::devserver {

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

}  // namespace parvela::devserver
