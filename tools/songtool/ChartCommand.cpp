/*
 * Adds the "chart" subcommand, which makes a chart from audio alone. Parsing fills a shared
 * settings object and stores the work in the caller's Action; charting starts only when that
 * Action is called. It then settles the audio file, output folder and title, and hands them to
 * AutoChart.
 */
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "music/autochart/AutoCharter.h"
#include "engine/cli/CommandLine.h"
#include "music/check/SongCheck.h"
#include "tools/songtool/Commands.h"

namespace songtool {

namespace {
struct ChartSettings {
  std::string audio, out, title;
  music::import::Difficulty difficulty = music::import::Difficulty::normal;
};
}  // namespace

void AddChartCommand(CLI::App& app, Action& run) {
  // Shared ownership, because the option bindings and the stored action use the settings after
  // this function has returned.
  auto s = std::make_shared<ChartSettings>();
  CLI::App* command = app.add_subcommand("chart", "chart a song from its audio alone (beat tracking by aubio)");
  command->add_option("audio", s->audio, "the song's audio, or a song folder holding its audio alone")->required()->check(CLI::ExistingPath);
  command->add_option("--out", s->out, "the song folder to write (chart.json, and the audio when it lies elsewhere);\n"
                                       "default for a song folder: that folder");
  command->add_option("--title", s->title, "the song's title (default: the audio file's name)");
  // default_str only sets what the help shows; the real default is the initialiser in
  // ChartSettings, so change both together.
  command->add_option("--difficulty", s->difficulty, "how many chips: easy, normal or hard")
      ->transform(CLI::CheckedTransformer(DifficultyNames(), CLI::ignore_case))
      ->default_str("normal");
  // run is held by reference and must outlive the parse.
  command->callback([s, &run] {
    run = [s] {
      std::filesystem::path audio = s->audio;
      std::filesystem::path out = s->out;
      std::string title = s->title;
      if (std::filesystem::is_directory(audio)) {
        // A song folder with its audio alone, charted in place as the game does.
        if (out.empty()) out = audio;
        // canonical gives "." or a path with a trailing slash its real folder name.
        if (title.empty()) title = std::filesystem::canonical(audio).filename().string();
        std::string error;
        // From here audio names the file, so the folder's path had to be used for out and title
        // first.
        audio = music::import::SoleAudioIn(audio, error);
        if (audio.empty()) {
          std::fprintf(stderr, "%s\n", error.c_str());
          return 1;
        }
      } else if (out.empty()) {
        std::fprintf(stderr, "chart: --out is required for an audio file (name the song folder to write)\n");
        return engine::cli::kUsageError;
      }
      music::autochart::AutoChartOptions options;
      options.difficulty = s->difficulty;
      options.title = title;
      options.road.rules = LevelRules();
      options.placement.copyProgress = CopyProgress("chart");
      std::printf("chart: analysing %s...\n", audio.string().c_str());
      std::fflush(stdout);
      return ReportMadeChart(music::autochart::AutoChart(audio, out, options), "charted");
    };
  });
}

}  // namespace songtool
