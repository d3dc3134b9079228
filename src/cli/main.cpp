// parvela-cli: the program's pipelines without windows, on the same code.
#include <algorithm>
#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "build_settings.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "platform/memory_arena.h"
#include "platform/terminal.h"

namespace {

// CLI11 would call a stray first word an unexpected argument; it names a
// subcommand that does not exist.
bool names_no_subcommand(const CLI::App& program, const std::string& first) {
  // A leading option such as --help is left for CLI11 to handle.
  if (first.starts_with("-")) return false;
  // The empty filter asks for every registered subcommand; the overload without arguments would
  // give only those already parsed, and none are at this point.
  for (const CLI::App* command : program.get_subcommands({})) {
    if (command->get_name() == first) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  parvela::platform::share_one_memory_arena();
  parvela::platform::use_binary_standard_output();
  CLI::App program("parvela-cli: load the listing tables, search them and write map pages without windows",
                   "parvela-cli");
  program.require_subcommand(1);
  program.set_version_flag("--version", "parvela-cli " + std::string(parvela::build_settings::app_version));
  parvela::cli::Action action;
  // Writes into the local action by reference, so action must outlive the parse.
  const parvela::cli::ActionSlot run = [&action](parvela::cli::Action chosen) { action = std::move(chosen); };
  parvela::cli::add_load_command(program, run);
  parvela::cli::add_search_command(program, run);
  parvela::cli::add_condition_commands(program, run);
  parvela::cli::add_daily_commands(program, run);

  std::vector<std::string> arguments = parvela::platform::utf8_arguments(argc, argv);
  // CLI11 expects a vector of arguments in reverse order. "parvela-cli daily X" becomes X, daily,
  // parvela-cli; dropping the last leaves "daily" at the back, the first word the user typed.
  std::reverse(arguments.begin(), arguments.end());
  arguments.pop_back();  // the program's own name
  if (!arguments.empty() && names_no_subcommand(program, arguments.back())) {
    return parvela::cli::report_usage_error("unknown subcommand '" + arguments.back() + "'", std::cerr);
  }
  try {
    program.parse(arguments);
  } catch (const CLI::ParseError& error) {
    return parvela::cli::parse_exit_status(program, error);
  }
  // The action runs outside the try block above, so its errors are handled by run_to_exit_status
  // and not as parse errors.
  return action ? parvela::cli::run_to_exit_status(action, std::cerr) : parvela::cli::kExitWhole;
}
