// synccheck: measures, from outside the game, how the picture meets the sound a PulseAudio sink
// played. `synccheck --help` lists the steps; scripts/sync-e2e.sh runs them in order.
#include "engine/cli/CommandLine.h"
#include "tools/synccheck/Commands.h"

int main(int argc, char** argv) {
  engine::cli::CommandLine cli("synccheck",
                               "End-to-end sync check on a PulseAudio sink: record its monitor, play and check a "
                               "click track, compare a run's sync report with the recording.");
  cli.App().require_subcommand(1);
  synccheck::Action run;
  synccheck::AddRecordCommand(cli.App(), run);
  synccheck::AddClicksCommand(cli.App(), run);
  synccheck::AddClickCheckCommand(cli.App(), run);
  synccheck::AddCompareCommand(cli.App(), run);
  if (auto stop = cli.Parse(argc, argv)) return *stop;
  return run ? run() : 0;
}
