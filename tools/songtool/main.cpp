// songtool: decode (and, as they come, the other song commands); `songtool --help` lists them.
#include <CLI/CLI.hpp>

#include "tools/songtool/Commands.h"

int main(int argc, char** argv) {
  CLI::App app{"songtool: work with a song's audio and chart"};
  app.require_subcommand(1);
  int exitCode = 0;
  songtool::AddDecodeCommand(app, exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  return exitCode;
}
