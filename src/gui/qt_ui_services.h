// The program's UiServices: Qt message boxes over the active window (over
// the program's own window while another program is active), with the arrow
// cursor during busy work, the installer's progress window, and the desktop
// (browser, programs, clock).
#pragma once

#include "ui/ui_services.h"

namespace parvela {

class QtUiServices : public UiServices {
 public:
  void show_message(MessageKind kind, const std::string& title, const std::string& text) override;
  bool ask_yes_no(MessageKind icon, const std::string& title, const std::string& text) override;
  bool ask_ok_cancel(const std::string& title, const std::string& text) override;

  // CustomDialog over the window a box would open over.
  std::optional<std::string> ask_description(const std::string& title) override;
  std::unique_ptr<ProgressWindow> show_download_progress() override;

  void open_address(const std::string& address) override;
  // Gives the owner the execute bit first (a downloaded file has none on POSIX).
  void start_program(const std::filesystem::path& program) override;
  [[noreturn]] void end_program(int status) override;

  std::chrono::system_clock::time_point now() override;
};

}  // namespace parvela
