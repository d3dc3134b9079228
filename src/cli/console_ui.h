// The UI services of the command line: a message box becomes its title and
// text on standard error; nothing is opened or started, and no question is
// asked (a question counts as answered with no).
#pragma once

#include "ui/ui_services.h"

namespace parvela::cli {

class ConsoleUi : public UiServices {
 public:
  void show_message(MessageKind kind, const std::string& title, const std::string& text) override;
  bool ask_yes_no(MessageKind icon, const std::string& title, const std::string& text) override;
  bool ask_ok_cancel(const std::string& title, const std::string& text) override;
  std::optional<std::string> ask_description(const std::string& title) override;
  std::unique_ptr<ProgressWindow> show_download_progress() override;
  void open_address(const std::string& address) override;
  void start_program(const std::filesystem::path& program) override;
  [[noreturn]] void end_program(int status) override;
  std::chrono::system_clock::time_point now() override;
};

}  // namespace parvela::cli
