// The subcommands of songtool, one file each. Each Add* registers its subcommand on the app and
// sets `run` to the action that the chosen subcommand performs (returning the exit status).
#pragma once

#include <CLI/CLI.hpp>
#include <functional>

namespace songtool {

using Action = std::function<int()>;

// check SONG...: the chart checker (also installed as chartcheck).
void AddCheckCommand(CLI::App& app, Action& run);
// The check command's options on an app of its own (chartcheck).
void AddCheckOptions(CLI::App& command, Action& run);
// import FILE --out DIR: a chart from another game's format.
void AddImportCommand(CLI::App& app, Action& run);
// chart AUDIO --out DIR: a chart made by beat tracking.
void AddChartCommand(CLI::App& app, Action& run);

// Parses and runs; exit 0 for --help, 2 for a bad command line, else the action's status.
int Run(CLI::App& app, int argc, char** argv, const Action& run);

// A number that is finite and at least `min` (CLI11's ranges let NaN through).
CLI::Validator FiniteAtLeast(double min);

}  // namespace songtool
