// What the program asks of the person at the screen and of the desktop.
// The window layer implements it with Qt and the operating system; tests
// use a scripted implementation that answers boxes and records what was shown.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace parvela {

enum class MessageKind { information, warning, error };

// The modal window that shows the percentage of the installer download.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  // Shows "{percent}%" and redraws at once; does nothing once the window is gone.
  virtual void update_progress(int percent) = 0;
  // Destroys the window; does nothing when it is already gone.
  virtual void close_progress() = 0;
};

class UiServices {
 public:
  virtual ~UiServices() = default;

  // A modal message box; returns when the user has closed it.
  virtual void show_message(MessageKind kind, const std::string& title, const std::string& text) = 0;
  // A modal yes/no question with the given icon; true for yes.
  virtual bool ask_yes_no(MessageKind icon, const std::string& title, const std::string& text) = 0;
  // A modal OK/cancel question; true for OK.
  virtual bool ask_ok_cancel(const std::string& title, const std::string& text) = 0;

  // The modal description dialog ("상세설명 검색창"): the typed text after OK,
  // nothing after Cancel or closing it.
  virtual std::optional<std::string> ask_description(const std::string& title) = 0;

  // Opens the download progress window ("다운로드 중...", showing "0%"), drawn at once.
  virtual std::unique_ptr<ProgressWindow> show_download_progress() = 0;

  // Opens an address in the default browser, without a shell, and does not
  // wait for it; failures are ignored.
  virtual void open_address(const std::string& address) = 0;
  // Starts a program by its path with no arguments, without a shell, and does
  // not wait for it. Throws std::runtime_error with the reason when it cannot start.
  virtual void start_program(const std::filesystem::path& program) = 0;
  // Ends the program at once with the given exit status; never returns.
  [[noreturn]] virtual void end_program(int status) = 0;

  // The current local time.
  virtual std::chrono::system_clock::time_point now() = 0;
};

}  // namespace parvela
