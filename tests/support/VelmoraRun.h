// Runs the built game with a data folder of its own and keeps what it printed, for tests that
// drive the real binary.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "storage/TempFolder.h"

namespace testing_support {

inline std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct VelmoraRun {
  int exitCode = -1;
  std::string out, err;
};

// `args` is put on the shell's command line as it is (quote paths in it).
inline VelmoraRun RunVelmora(const TempFolder& data, const std::string& args) {
  const auto out = data / "out.txt", err = data / "err.txt";
  const std::string command = "VELMORA_DATA_DIR='" + data.Path().string() + "' '" VELMORA_BINARY_DIR "/app/velmora' " +
                              args + " >'" + out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  VelmoraRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Slurp(out);
  run.err = Slurp(err);
  return run;
}

}  // namespace testing_support
