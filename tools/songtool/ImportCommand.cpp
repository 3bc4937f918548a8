/*
 * Makes a song folder from another game's chart, then checks the written chart by the level's
 * rules. Parsing only stores an action; run later, it gathers the options, calls the importer and
 * passes the result to the report, whose return value is the exit status. The difficulty names,
 * level rules, report and copy progress are declared in Commands.h for use outside this file too.
 */
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>

#include "music/check/SongCheck.h"
#include "music/import/Importer.h"
#include "tools/songtool/Commands.h"

namespace songtool {

namespace {
struct ImportSettings {
  std::string file, out, audio, track;
  music::import::Difficulty difficulty = music::import::Difficulty::normal;
};

}  // namespace

const std::map<std::string, music::import::Difficulty>& DifficultyNames() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::map<std::string, music::import::Difficulty> names = {
      {"easy", music::import::Difficulty::easy}, {"normal", music::import::Difficulty::normal}, {"hard", music::import::Difficulty::hard}};
  return names;
}

chartcheck::RoadRules LevelRules() {
  chartcheck::RoadRules rules;
  std::string error;
  // An unreadable tuning file is not fatal here, unlike in the check command. The assignment
  // inside the call both sets the fallback of 8 and supplies the number printed.
  if (!chartcheck::ReadLevelTuning(DefaultTuningFile(), rules, error))
    std::fprintf(stderr, "%s; taking chipsOnScreen as %d\n", error.c_str(), rules.chipsOnScreen = 8);
  rules.endAfterLastSpinZone = true;
  return rules;
}

int ReportMadeChart(const music::import::ImportResult& result, const char* verb) {
  if (!result.ok) {
    std::fprintf(stderr, "%s\n", result.error.c_str());
    return 1;
  }
  // The path and notices come before the check, so they are seen even when the chart then fails
  // it. A failing chart gives status 1 but is not removed here.
  std::printf("%s: %s \"%s\"\n", result.chart.string().c_str(), verb, result.title.c_str());
  for (const std::string& notice : result.notices) std::printf("  %s\n", notice.c_str());
  // What was written must pass the checker; anything else is a fault here, not the player's.
  const chartcheck::RoadRules rules = LevelRules();
  // The audio was just read through (copied) or came from the player's folder: its headers and
  // ends are checked as the game checks them, without decoding an hour of it into memory.
  const chartcheck::SongCheck check = chartcheck::CheckSongAt(result.chart, rules, /*streamAudio=*/true);
  for (const std::string& line : check.lines) std::printf("%s\n", line.c_str());
  if (!check.Clean()) return 1;
  std::printf("%s\n", check.Summary(rules).c_str());
  return 0;
}

std::function<void(unsigned long long done, unsigned long long total)> CopyProgress(const char* verb) {
  const bool terminal = isatty(fileno(stderr)) != 0;
  // Shared, so copies of the returned function agree on the last step shown. -1 equals no step,
  // which lets 0 % be printed.
  auto shown = std::make_shared<int>(-1);
  return [verb, terminal, shown](unsigned long long done, unsigned long long total) {
    constexpr unsigned long long kLargeBytes = 64ull << 20;
    // A total of 0 must return here, before the division below.
    if (total == 0 || (!terminal && total < kLargeBytes)) return;
    const int percent = static_cast<int>(100 * done / total);
    // Off a terminal the percentage drops to a multiple of 25: 60 / 25 * 25 gives 50, which is
    // skipped if 50 was already shown.
    const int step = terminal ? percent : percent / 25 * 25;
    if (step == *shown) return;
    *shown = step;
    std::fprintf(stderr, terminal ? "\r%s: copying the audio, %d %% of %llu MB" : "%s: copying the audio, %d %% of %llu MB\n", verb, step,
                 total >> 20);
    // The percentage is rounded down, so 100 is reached only when the copy is complete, and the
    // redrawn line is ended once.
    if (terminal && done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
  };
}

void AddImportCommand(CLI::App& app, Action& run) {
  auto s = std::make_shared<ImportSettings>();
  CLI::App* command = app.add_subcommand("import", "make a song folder from an .osu, .sm, .ssc, .chart or .mid chart");
  command->add_option("file", s->file, "the chart to import")->required()->check(CLI::ExistingFile);
  command->add_option("--out", s->out, "the song folder to write (chart.json, and the audio when it lies elsewhere)")->required();
  command->add_option("--audio", s->audio, "the audio to use (default: the one the chart names, else the one beside it)")
      ->check(CLI::ExistingFile);
  // The default in effect is the initialiser in ImportSettings; default_str only changes the help
  // text, so the two must be kept in step.
  command->add_option("--difficulty", s->difficulty, "which of several charts: easy, normal or hard")
      ->transform(CLI::CheckedTransformer(DifficultyNames(), CLI::ignore_case))
      ->default_str("normal");
  command->add_option("--track", s->track, "MIDI: the track to take, by name (default: the first with notes)");
  command->callback([s, &run] {
    run = [s] {
      music::import::ImportOptions options;
      options.difficulty = s->difficulty;
      options.midiTrack = s->track;
      options.audio = s->audio;
      // The importer gets its rules from the same function that the report calls again for its
      // check, so the chart is made and judged by the same figures.
      options.road.rules = LevelRules();
      options.placement.copyProgress = CopyProgress("import");
      return ReportMadeChart(music::import::ImportChart(s->file, s->out, options), "imported");
    };
  });
}

}  // namespace songtool
