// The subcommands of parvela-cli. Each adds its options to the program and
// returns the action that runs once the arguments are parsed; the action
// returns the exit status. Result rows go to standard output as TSV with LF
// line ends, console lines to standard error.
#pragma once

#include <functional>

namespace CLI {
class App;
}

namespace parvela::cli {

using Action = std::function<int()>;
using ActionSlot = std::function<void(Action)>;

void add_load_command(CLI::App& program, const ActionSlot& run);
void add_search_command(CLI::App& program, const ActionSlot& run);
void add_condition_commands(CLI::App& program, const ActionSlot& run);
void add_daily_commands(CLI::App& program, const ActionSlot& run);

}  // namespace parvela::cli
