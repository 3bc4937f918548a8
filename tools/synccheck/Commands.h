// The subcommands of synccheck, one file each.
#pragma once

#include <functional>

namespace CLI {
class App;
}

namespace synccheck {

using Action = std::function<int()>;

void AddRecordCommand(CLI::App& app, Action& run);
void AddClicksCommand(CLI::App& app, Action& run);
void AddClickCheckCommand(CLI::App& app, Action& run);
void AddCompareCommand(CLI::App& app, Action& run);

}  // namespace synccheck
