/*
 * Stands in for the user in tests. Calls append lines to one shared event list, while questions
 * and dialogs take replies from queues the test fills beforehand. An empty queue fails the test
 * but still returns the declining reply, so the code under test runs on. The progress window
 * writes back into the ScriptedUi that made it, which must therefore outlive it.
 */
#include "scripted_ui.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace parvela::testing {
namespace {

const char* kind_name(MessageKind kind) {
  switch (kind) {
    case MessageKind::information: return "information";
    case MessageKind::warning: return "warning";
    case MessageKind::error: return "error";
  }
  // Reached only by a value outside the three enumerators.
  return "?";
}

class ScriptedProgress : public ProgressWindow {
 public:
  explicit ScriptedProgress(ScriptedUi& ui) : ui_(ui) {}
  void update_progress(int percent) override {
    // Percentages arriving after the window closed are dropped and leave no trace.
    if (!ui_.progress_open) return;
    ui_.progress.push_back(percent);
  }
  void close_progress() override {
    // A second close adds no second event.
    if (ui_.progress_open) ui_.events.push_back("progress closed");
    ui_.progress_open = false;
  }

 private:
  ScriptedUi& ui_;
};

}  // namespace

void ScriptedUi::show_message(MessageKind kind, const std::string& title, const std::string& text) {
  boxes.push_back({kind_name(kind), kind, title, text});
  events.push_back(std::string("box ") + kind_name(kind) + " " + title);
}

bool ScriptedUi::answer(ShownBox question) {
  events.push_back("question " + question.title);
  // The move empties question, so its title is logged before and read from boxes afterwards.
  boxes.push_back(std::move(question));
  if (answers.empty()) {
    ADD_FAILURE() << "unscripted question: " << boxes.back().title;
    return false;
  }
  const bool given = answers.front();
  answers.pop_front();
  return given;
}

bool ScriptedUi::ask_yes_no(MessageKind icon, const std::string& title, const std::string& text) {
  return answer({"yes_no", icon, title, text});
}

bool ScriptedUi::ask_ok_cancel(const std::string& title, const std::string& text) {
  return answer({"ok_cancel", MessageKind::information, title, text});
}

std::optional<std::string> ScriptedUi::ask_description(const std::string& title) {
  events.push_back("dialog " + title);
  if (descriptions.empty()) {
    ADD_FAILURE() << "unscripted dialog: " << title;
    return std::nullopt;
  }
  std::optional<std::string> given = descriptions.front();
  descriptions.pop_front();
  return given;
}

std::unique_ptr<ProgressWindow> ScriptedUi::show_download_progress() {
  progress_open = true;
  events.push_back("progress opened");
  return std::make_unique<ScriptedProgress>(*this);
}

void ScriptedUi::open_address(const std::string& address) {
  opened_addresses.push_back(address);
  events.push_back("open " + address);
}

void ScriptedUi::start_program(const std::filesystem::path& program) {
  events.push_back("start " + platform::path_utf8(program));
  // The attempt is already in events when this throws, but started_programs holds successful
  // starts only.
  if (start_failure) throw std::runtime_error(*start_failure);
  started_programs.push_back(program);
}

void ScriptedUi::end_program(int status) {
  events.push_back("end " + std::to_string(status));
  // The function is declared noreturn, so it has to leave by an exception.
  throw ProgramEnded{status};
}

std::chrono::system_clock::time_point ScriptedUi::now() { return clock; }

}  // namespace parvela::testing
