// How parvela-cli ends, in one place: 0 when every file was read whole, 1 on
// a failure, 2 on a usage error, 3 when a data file could not be read (the
// rows are printed first). An action ends with a failure by throwing
// CommandError (or any other error) and with a usage error by throwing
// UsageError; each is written as one console line.
#pragma once

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace parvela::cli {

inline constexpr int kExitWhole = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitIncomplete = 3;

// A failure that the command line reports with its text and exit status 1.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arguments that parse but do not make a run, reported with exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The status of a parse that ended early: 0 after --help or --version, 2
// otherwise; CLI11 writes its own text.
int parse_exit_status(CLI::App& program, const CLI::ParseError& error);

// Writes the usage error's line and returns its status.
int report_usage_error(const std::string& text, std::ostream& console);

// Runs the action and returns the program's status: the action's own, or 3
// in place of 0 when a data file of the run was left unread.
int run_to_exit_status(const std::function<int()>& action, std::ostream& console);

}  // namespace parvela::cli
