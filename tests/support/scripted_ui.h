// A UiServices for tests: answers questions from a script and records every
// box, progress value, opened address and started program in order.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/ui_services.h"

namespace parvela::testing {

// Thrown by ScriptedUi::end_program so that a test can see the program end.
struct ProgramEnded {
  int status;
};

struct ShownBox {
  std::string type;  // "information", "warning", "error", "yes_no", "ok_cancel"
  MessageKind kind;  // the icon
  std::string title;
  std::string text;
};

class ScriptedUi : public UiServices {
 public:
  // Answers for ask_yes_no and ask_ok_cancel, taken in order; a question
  // without a scripted answer fails the test.
  std::deque<bool> answers;
  // Answers for ask_description, taken in order (nothing: Cancel); a dialog
  // without a scripted answer fails the test.
  std::deque<std::optional<std::string>> descriptions;
  // When set, start_program throws std::runtime_error with this text.
  std::optional<std::string> start_failure;

  std::vector<ShownBox> boxes;
  std::vector<std::string> events;  // every call, as one line each, in order
  std::vector<int> progress;        // every percentage shown
  bool progress_open = false;
  std::vector<std::string> opened_addresses;
  std::vector<std::filesystem::path> started_programs;
  std::chrono::system_clock::time_point clock = std::chrono::system_clock::now();

  void show_message(MessageKind kind, const std::string& title, const std::string& text) override;
  bool ask_yes_no(MessageKind icon, const std::string& title, const std::string& text) override;
  bool ask_ok_cancel(const std::string& title, const std::string& text) override;
  std::optional<std::string> ask_description(const std::string& title) override;
  std::unique_ptr<ProgressWindow> show_download_progress() override;
  void open_address(const std::string& address) override;
  void start_program(const std::filesystem::path& program) override;
  [[noreturn]] void end_program(int status) override;
  std::chrono::system_clock::time_point now() override;

 private:
  // Records a question and gives the next scripted answer.
  bool answer(ShownBox question);
};

}  // namespace parvela::testing
