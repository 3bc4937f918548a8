// Command-line reading shared by the benchmarks: the project's one parser, with counts that must
// be whole numbers from 1 to a bound.
#pragma once

#include "engine/cli/CommandLine.h"

namespace bench {

inline void AddCount(CLI::App& app, const char* flag, int& slot, int max, const char* what) {
  app.add_option(flag, slot, what)->check(engine::cli::Number(1, max))->capture_default_str();
}

}  // namespace bench
