// parvela-cli: the program's pipelines without windows, on the same code.
#include <algorithm>
#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/command_line.h"
#include "cli/data_source.h"
#include "platform/memory_arena.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  parvela::platform::share_one_memory_arena();
  parvela::platform::use_binary_standard_output();
  CLI::App program("parvela-cli: load the listing tables, search them and write map pages without windows",
                   "parvela-cli");
  program.require_subcommand(1);
  parvela::cli::Action action;
  const parvela::cli::ActionSlot run = [&action](parvela::cli::Action chosen) { action = std::move(chosen); };
  parvela::cli::add_load_command(program, run);
  parvela::cli::add_search_command(program, run);
  parvela::cli::add_condition_commands(program, run);
  parvela::cli::add_daily_commands(program, run);

  std::vector<std::string> arguments = parvela::platform::utf8_arguments(argc, argv);
  std::reverse(arguments.begin(), arguments.end());
  arguments.pop_back();  // the program's own name
  try {
    program.parse(arguments);
  } catch (const CLI::ParseError& error) {
    const int status = program.exit(error);
    return status == 0 ? 0 : 2;
  }
  try {
    return action ? parvela::cli::exit_status(action()) : 0;
  } catch (const std::exception& error) {
    std::cerr << "parvela-cli: " << error.what() << std::endl;
    return 1;
  }
}
