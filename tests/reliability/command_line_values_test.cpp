// Values on the command line that are numbers in form but not in sense (infinite, NaN, past what
// the program can hold, past the song) are refused with a message naming the option, exit 2.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "storage/TempFolder.h"

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

ProgramRun Start(const testing_support::TempFolder& data, const std::string& program, const std::string& args) {
  const std::string command = "VELMORA_DATA_DIR='" + data.Path().string() + "' '" VELMORA_BINARY_DIR "/" + program + "' " +
                              args + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

TEST(CommandLineValues, NumbersWithoutSenseAreRefusedNamingTheOption) {
  const std::string song = VELMORA_GENERATED_ASSETS "/Songs/first-light";
  const struct {
    const char* program;
    std::string args;
    const char* expected;
  } cases[] = {
      {"app/velmora", "--headless --autoplay --max-seconds inf", "--max-seconds"},
      {"app/velmora", "--headless --autoplay --max-seconds nan", "--max-seconds"},
      // Taken as "no limit" (a frame count cannot hold it): the run goes on to the next check.
      {"app/velmora", "--headless --autoplay --max-seconds 1e300 --song 0 --miss-at 100000", "is past the last chip"},
      {"app/velmora", "--headless --autoplay --miss-at 99999999999", "--miss-at"},
      {"app/velmora", "--headless --autoplay --song 0 --miss-at 100000", "--miss-at 100000 is past the last chip"},
      {"tools/chartcheck/chartcheck", "--min-spin-seconds nan " + song, "--min-spin-seconds"},
      {"tools/chartcheck/chartcheck", "--min-spin-seconds inf " + song, "--min-spin-seconds"},
      {"tools/chartcheck/chartcheck", "--payloads 99999999999 " + song, "--payloads"},
      {"tools/chartcheck/chartcheck", "--payloads 0,-99999999999 " + song, "--payloads"},
  };
  for (const auto& c : cases) {
    testing_support::TempFolder data;
    const bool game = std::string(c.program) == "app/velmora";
    const ProgramRun run = Start(data, c.program, c.args + (game ? " --prefs '" + (data / "prefs.json").string() + "'" : ""));
    EXPECT_EQ(run.exitCode, 2) << c.program << " " << c.args << ": " << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.program << " " << c.args << ": " << run.output;
  }
}
