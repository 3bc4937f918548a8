/*
 * Checks each song against the road's rules and registers the options that tune those rules, on a
 * subcommand or on an app of its own. Parsing fills one shared settings object and stores an
 * action in `run`; the checking starts only when that action is called. The action settles the
 * rules once, then applies them to each song in turn.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/cli/CommandLine.h"
#include "music/check/SongCheck.h"
#include "tools/songtool/Commands.h"

namespace songtool {

namespace {
struct CheckSettings {
  chartcheck::RoadRules rules;
  std::vector<std::string> songs;
  std::vector<long long> payloads;
  std::string tuning = DefaultTuningFile();
  int chipsOnScreen = -1;
};

int RunCheck(CheckSettings& s) {
  chartcheck::RoadRules rules = s.rules;
  // An empty list means --payloads was not given and the rules keep their own; a given list
  // replaces them whole. The option's range check has already limited each value to what an int
  // holds.
  if (!s.payloads.empty()) {
    rules.payloads.clear();
    for (long long p : s.payloads) rules.payloads.push_back(static_cast<int>(p));
  }
  // -1 marks the option as not given. An explicit 0 counts as given, and then the tuning file is
  // not read at all.
  if (s.chipsOnScreen >= 0) {
    rules.chipsOnScreen = s.chipsOnScreen;
  } else {
    std::string error;
    if (!chartcheck::ReadLevelTuning(s.tuning, rules, error)) {
      std::fprintf(stderr, "check: %s (give --chips-on-screen N or --tuning FILE)\n", error.c_str());
      return 2;
    }
  }
  int failed = 0;
  // A song with problems does not stop the loop, so one run reports them all. It counts once
  // however many lines it prints: one bad song of three ends with "1 of 3" and status 1.
  for (const std::string& path : s.songs) {
    const chartcheck::SongCheck check = chartcheck::CheckSongAt(path, rules);
    for (const std::string& line : check.lines) std::printf("%s\n", line.c_str());
    if (check.Clean()) std::printf("%s\n", check.Summary(rules).c_str());
    else ++failed;
  }
  if (failed) std::printf("check: %d of %zu songs have problems\n", failed, s.songs.size());
  return failed ? 1 : 0;
}
}  // namespace

std::string DefaultTuningFile() {
  std::error_code ec;
  // The link names the running program, so /opt/x/bin/songtool leads to
  // /opt/x/share/velmora/assets. With the error code passed in, a failed read falls through to the
  // source tree's path instead of throwing.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto installed = self.parent_path().parent_path() / "share/velmora/assets/level/tuning.json";
    if (std::filesystem::is_regular_file(installed, ec)) return installed.string();
  }
  return std::string(VELMORA_SOURCE_ASSETS) + "/level/tuning.json";
}

void AddCheckOptions(CLI::App& command, Action& run) {
  // The options write into these fields during parsing, after this function has returned; the
  // callback's copy of the pointer keeps them alive until then, and the action's copy until it
  // runs.
  auto s = std::make_shared<CheckSettings>();
  command.add_option("songs", s->songs, "song folders or chart files")->required();
  command.add_option("--min-spin-seconds", s->rules.minSpinSeconds, "shortest spin zone allowed")
      ->check(engine::cli::Number(0.0))->default_val(s->rules.minSpinSeconds);
  command.add_option("--intro-seconds", s->rules.introSeconds, "road kept empty at the start")
      ->check(engine::cli::Number(0.0))->default_val(s->rules.introSeconds);
  command.add_option("--max-chips-per-second", s->rules.maxChipsPerSecond, "densest chips allowed in any one second")
      ->check(engine::cli::Number(0.0))->default_val(s->rules.maxChipsPerSecond);
  command.add_option("--payloads", s->payloads, "payloads with a road object, comma separated (default 0,1,2,3,10,11)")
      ->delimiter(',')->check(engine::cli::Number<long>(-2147483648L, 2147483647L));
  command.add_option("--road-track", s->rules.roadTrack, "track laid out on the road")->default_val(s->rules.roadTrack);
  command.add_option("--effect-track", s->rules.effectTrack, "track of the background effect, '' for none")
      ->default_val(s->rules.effectTrack);
  command.add_option("--chips-on-screen", s->chipsOnScreen, "chips the level keeps on screen (default: from --tuning)")
      ->check(engine::cli::Number(0, 1000));
  command.add_option("--tuning", s->tuning, "the level's tuning.json (for chipsOnScreen)")->default_val(s->tuning);
  command.footer(
      "Checks each song: the chart's format (docs/song-format.md), its audio, and what the road needs\n"
      "(payloads, intro, chip spacing and density, spin zone length and gap, clearance around road\n"
      "lines and scenery, at least chipsOnScreen chips, no spin zone at the very end). Prints every\n"
      "problem as FILE: POSITION: PROBLEM.\n"
      "Exit status: 0 all clean, 1 problems found, 2 usage error.");
  // No option sets this rule, so it holds for every check made through this command.
  s->rules.endAfterLastSpinZone = true;
  command.callback([s, &run] { run = [s] { return RunCheck(*s); }; });
}

void AddCheckCommand(CLI::App& app, Action& run) {
  AddCheckOptions(*app.add_subcommand("check", "check songs (chart, audio and the road's rules); also 'chartcheck'"), run);
}

}  // namespace songtool
