// chartcheck: the chart checker, the same as `songtool check`.
#include "engine/cli/CommandLine.h"
#include "tools/songtool/Commands.h"

int main(int argc, char** argv) {
  engine::cli::CommandLine cli("chartcheck", "Checks songs against the song format and the road's rules.");
  songtool::Action run;
  songtool::AddCheckOptions(cli.App(), run);
  if (auto stop = cli.Parse(argc, argv)) return *stop;
  return run();
}
