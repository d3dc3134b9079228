// A failure of a user action, told twice: what() is the console line, worded
// as the console's lines are, and window_text() the Korean line that tells
// the broker in the window what failed. Errors that a user's own input or
// files can cause derive from it; any other error is told in the words of
// the action it ended.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace parvela {

class ActionError : public std::runtime_error {
 public:
  ActionError(const std::string& console_text, std::string window_text)
      : std::runtime_error(console_text), window_text_(std::move(window_text)) {}

  const std::string& window_text() const noexcept { return window_text_; }

 private:
  std::string window_text_;
};

// The Korean line of `error`: its own for an ActionError, else `otherwise`.
inline std::string window_text_of(const std::exception& error, const std::string& otherwise) {
  const auto* action = dynamic_cast<const ActionError*>(&error);
  return action ? action->window_text() : otherwise;
}

}  // namespace parvela
