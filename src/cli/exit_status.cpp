/*
 * Turns parse errors, exceptions and unread files into the exit status of the run, writing a
 * console line for each exception.
 */
#include "cli/exit_status.h"

#include <CLI/CLI.hpp>

#include "cli/data_source.h"

namespace parvela::cli {

int parse_exit_status(CLI::App& program, const CLI::ParseError& error) {
  return program.exit(error) == 0 ? kExitWhole : kExitUsage;
}

int report_usage_error(const std::string& text, std::ostream& console) {
  console << "parvela-cli: " << text << "\nRun with --help for more information." << std::endl;
  return kExitUsage;
}

int run_to_exit_status(const std::function<int()>& action, std::ostream& console) {
  try {
    const int status = action();
    return status == kExitWhole && a_file_was_left_unread() ? kExitIncomplete : status;
  } catch (const UsageError& error) {
    // UsageError is also a std::exception, so its handler must come first or it would end with 1.
    return report_usage_error(error.what(), console);
  } catch (const std::exception& error) {
    console << "parvela-cli: " << error.what() << std::endl;
    return kExitFailure;
  }
}

}  // namespace parvela::cli
