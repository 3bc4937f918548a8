// songtool: the song tools in one program, one subcommand per file.
#include "engine/cli/CommandLine.h"
#include "tools/songtool/Commands.h"

int main(int argc, char** argv) {
  engine::cli::CommandLine cli("songtool", "Makes and checks Velmora songs.");
  cli.App().require_subcommand(1);
  songtool::Action run;
  songtool::AddCheckCommand(cli.App(), run);
  songtool::AddImportCommand(cli.App(), run);
  songtool::AddChartCommand(cli.App(), run);
  if (auto stop = cli.Parse(argc, argv)) return *stop;
  return run ? run() : engine::cli::kUsageError;
}
