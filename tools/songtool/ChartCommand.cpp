#include <cstdio>
#include <map>
#include <memory>

#include "music/autochart/AutoCharter.h"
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
  auto s = std::make_shared<ChartSettings>();
  CLI::App* command = app.add_subcommand("chart", "chart a song from its audio alone (beat tracking by aubio)");
  command->add_option("audio", s->audio, "the song's audio")->required()->check(CLI::ExistingFile);
  command->add_option("--out", s->out, "the song folder to write (chart.json, and the audio when it lies elsewhere)")->required();
  command->add_option("--title", s->title, "the song's title (default: the audio file's name)");
  command->add_option("--difficulty", s->difficulty, "how many chips: easy, normal or hard")
      ->transform(CLI::CheckedTransformer(DifficultyNames(), CLI::ignore_case))
      ->default_str("normal");
  command->callback([s, &run] {
    run = [s] {
      music::autochart::AutoChartOptions options;
      options.difficulty = s->difficulty;
      options.title = s->title;
      options.road.rules = LevelRules();
      std::printf("chart: analysing %s...\n", s->audio.c_str());
      std::fflush(stdout);
      return ReportMadeChart(music::autochart::AutoChart(s->audio, s->out, options), "charted");
    };
  });
}

}  // namespace songtool
