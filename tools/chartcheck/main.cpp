// chartcheck: validates songs (chart + audio) against the song format and the road's rules, and
// prints every problem with its position. Exit status 0 when every song is clean, 1 when any has a
// problem, 2 for a bad command line.
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cli/CommandLine.h"
#include "music/SongLoader.h"
#include "tools/chartcheck/ChartRules.h"

namespace {

constexpr const char* kDescription =
    "Checks each song: the chart's format (see docs/song-format.md), its audio, and the rules the\n"
    "road needs (payloads, intro, chip spacing and density, spin zone length and gap, clearance\n"
    "around road lines and scenery). Prints every problem as FILE: POSITION: PROBLEM.";

constexpr const char* kFooter = "Exit status: 0 all clean, 1 problems found, 2 usage error.";

bool ParsePayloads(const std::string& text, std::vector<int>& out) {
  out.clear();
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    const long v = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return false;
    out.push_back(static_cast<int>(v));
  }
  return !out.empty();
}

}  // namespace

int main(int argc, char** argv) {
  chartcheck::RoadRules rules;
  std::vector<std::string> songs;
  engine::cli::CommandLine cli("chartcheck", kDescription);
  CLI::App& app = cli.App();
  app.footer(kFooter);
  const auto atLeastZero = engine::cli::Number(0.0);
  app.add_option("songs", songs, "song folders or chart files")->type_name("SONG_FOLDER_OR_CHART");
  app.add_option("--min-spin-seconds", rules.minSpinSeconds, "shortest spin zone allowed")
      ->check(atLeastZero)
      ->capture_default_str();
  app.add_option_function<std::string>(
         "--payloads",
         [&rules](const std::string& text) {
           if (!ParsePayloads(text, rules.payloads))
             throw CLI::ValidationError("--payloads", "takes whole numbers separated by commas, not '" + text + "'");
         },
         "payloads with a road object, comma separated (default 0,1,2,3,10,11)")
      ->type_name("LIST");
  app.add_option("--intro-seconds", rules.introSeconds, "road kept empty at the start")
      ->check(atLeastZero)
      ->capture_default_str();
  app.add_option("--max-chips-per-second", rules.maxChipsPerSecond, "densest chips allowed in any one second")
      ->check(atLeastZero)
      ->capture_default_str();
  app.add_option("--road-track", rules.roadTrack, "track laid out on the road")->capture_default_str();
  app.add_option("--effect-track", rules.effectTrack, "track of the background effect, '' for none")
      ->capture_default_str();
  if (auto stop = cli.Parse(argc, argv)) return *stop;
  if (songs.empty()) {
    std::fprintf(stderr, "chartcheck: name at least one song folder or chart (see --help)\n");
    return 2;
  }

  int failed = 0;
  for (const std::string& path : songs) {
    music::SongLoadResult loaded = music::LoadSong(path);
    if (!loaded) {
      std::printf("%s\n", loaded.error.c_str());
      ++failed;
      continue;
    }
    const auto problems = chartcheck::CheckRoad(*loaded.song, rules);
    for (const auto& p : problems) std::printf("%s: %s: %s\n", loaded.song->Source().c_str(), p.where.c_str(), p.message.c_str());
    if (!problems.empty()) {
      ++failed;
      continue;
    }
    const auto* road = loaded.song->FindTrack(rules.roadTrack);
    std::printf("%s: ok (\"%s\", %s, %.0f BPM, %zu road events)\n", loaded.song->Source().c_str(), loaded.song->Title().c_str(),
                chartcheck::FormatTime(loaded.song->LengthSamples(), loaded.song->SampleRate()).c_str(), loaded.song->Bpm(0),
                road ? road->Count() : size_t{0});
  }
  if (failed) std::printf("chartcheck: %d of %zu songs have problems\n", failed, songs.size());
  return failed ? 1 : 0;
}
