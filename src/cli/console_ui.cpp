/*
 * Stands in for the windows when the program runs from the command line: messages go to standard
 * error, apart from the result rows, and questions are printed but not waited on, each counting as
 * declined.
 */
#include "cli/console_ui.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace parvela::cli {

void ConsoleUi::show_message(MessageKind, const std::string& title, const std::string& text) {
  std::cerr << title << '\n' << text << std::endl;
}

bool ConsoleUi::ask_yes_no(MessageKind, const std::string& title, const std::string& text) {
  show_message(MessageKind::information, title, text);
  return false;
}

bool ConsoleUi::ask_ok_cancel(const std::string& title, const std::string& text) {
  show_message(MessageKind::information, title, text);
  return false;
}

std::optional<std::string> ConsoleUi::ask_description(const std::string&) { return std::nullopt; }

std::unique_ptr<ProgressWindow> ConsoleUi::show_download_progress() {
  // The update flow asks for this window only after a yes, which ask_yes_no here does not give, so
  // a call is a programming error.
  throw std::logic_error("the command line downloads no installer");
}

void ConsoleUi::open_address(const std::string&) {}

void ConsoleUi::start_program(const std::filesystem::path&) {
  throw std::runtime_error("the command line starts no program");
}

void ConsoleUi::end_program(int status) {
  std::cout.flush();
  // std::exit does not unwind the stack, so destructors of the callers' local objects do not run.
  std::exit(status);
}

std::chrono::system_clock::time_point ConsoleUi::now() { return std::chrono::system_clock::now(); }

}  // namespace parvela::cli
