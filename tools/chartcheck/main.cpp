// chartcheck: the chart checker, the same as `songtool check`.
#include "tools/songtool/Commands.h"

int main(int argc, char** argv) {
  CLI::App app("chartcheck: checks songs against the song format and the road's rules", "chartcheck");
  songtool::Action run;
  songtool::AddCheckOptions(app, run);
  return songtool::Run(app, argc, argv, run);
}
