// songtool: decode (and, as they come, the other song commands); `songtool --help` lists them.
#include "engine/cli/CommandLine.h"
#include "tools/songtool/Commands.h"

int main(int argc, char** argv) {
  engine::cli::CommandLine cli("songtool", "Works with a song's audio and chart.");
  cli.App().require_subcommand(1);
  int exitCode = 0;
  songtool::AddDecodeCommand(cli.App(), exitCode);
  if (auto stop = cli.Parse(argc, argv)) return *stop;
  return exitCode;
}
