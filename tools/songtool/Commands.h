// The subcommands of songtool. Each adds itself to the app and, when it runs, stores the
// program's exit code (0 done, 1 the input is bad, 2 the command line is wrong).
#pragma once

#include <CLI/CLI.hpp>

namespace songtool {

// songtool decode IN OUT.wav
void AddDecodeCommand(CLI::App& app, int& exitCode);

}  // namespace songtool
