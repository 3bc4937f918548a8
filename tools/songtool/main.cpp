// songtool: the song tools in one program, one subcommand per file; `songtool --help` lists them.
#include "engine/cli/CommandLine.h"
#include "tools/songtool/Commands.h"

int main(int argc, char** argv) {
  engine::cli::CommandLine cli("songtool", "Works with a song's audio and chart: decodes, checks, imports and charts songs.");
  cli.App().require_subcommand(1);
  int exitCode = 0;
  songtool::Action run;
  songtool::AddDecodeCommand(cli.App(), exitCode);
  songtool::AddCheckCommand(cli.App(), run);
  songtool::AddImportCommand(cli.App(), run);
  songtool::AddChartCommand(cli.App(), run);
  if (auto stop = cli.Parse(argc, argv)) return *stop;
  return run ? run() : exitCode;
}
