// songtool: the song tools in one program, one subcommand per file.
#include "tools/songtool/Commands.h"

int main(int argc, char** argv) {
  CLI::App app("songtool: makes and checks Velmora songs", "songtool");
  app.require_subcommand(1);
  songtool::Action run;
  songtool::AddCheckCommand(app, run);
  songtool::AddImportCommand(app, run);
  songtool::AddChartCommand(app, run);
  return songtool::Run(app, argc, argv, run);
}
