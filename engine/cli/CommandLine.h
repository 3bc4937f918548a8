// One way to read a command line for every program here: `--name value` and `--name=value`,
// numbers checked for form and range with a message that names the option, `--help` and
// `--version`, and the same exit codes everywhere (0 after help or version, 2 for a bad command
// line).
//
//   engine::cli::CommandLine cli("songgen", "Synthesises a demo song.");
//   cli.App().add_option("--quality", quality, "Vorbis quality")->check(engine::cli::Number(-0.1, 1.0));
//   if (auto stop = cli.Parse(argc, argv)) return *stop;
#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine::cli {

constexpr int kUsageError = 2;

// "0.1.0 (commit 1a2b3c4d5e6f)": the project's version and the commit the build came from.
std::string VersionText();

// A value that must read whole as a number of type T from `min` to `max`; refuses "abc", "12x",
// "inf", "nan" and (for whole numbers) "1.5" with a message saying what is expected.
template <class T>
CLI::Validator Number(T min, T max = std::numeric_limits<T>::max());

class CommandLine {
 public:
  CommandLine(std::string program, std::string description);

  CLI::App& App() { return app_; }
  const std::string& Program() const { return program_; }

  // Reads the arguments (without the program's name). Returns the exit code when the program
  // should stop now: 0 after printing --help or --version to `out`, 2 after saying on `err` what
  // is wrong. Nothing when the program goes on.
  std::optional<int> Parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  std::optional<int> Parse(int argc, const char* const* argv);

 private:
  std::string program_;
  CLI::App app_;
};

}  // namespace engine::cli
