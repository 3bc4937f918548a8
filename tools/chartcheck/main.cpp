// chartcheck: validates songs (chart + audio) against the song format and the road's rules, and
// prints every problem with its position. Exit status 0 when every song is clean, 1 when any has a
// problem, 2 for a bad command line.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "music/SongLoader.h"
#include "tools/chartcheck/ChartRules.h"

namespace {

// The defaults quoted in this text are typed out by hand; they must be changed together with those
// in RoadRules.
void PrintHelp() {
  std::puts(
      "Usage: chartcheck [options] SONG_FOLDER_OR_CHART...\n"
      "\n"
      "Checks each song: the chart's format (see docs/song-format.md), its audio, and the rules the\n"
      "road needs (payloads, intro, chip spacing and density, spin zone length and gap, clearance\n"
      "around road lines and scenery). Prints every problem as FILE: POSITION: PROBLEM.\n"
      "\n"
      "Options:\n"
      "  --min-spin-seconds S     shortest spin zone allowed (default 3)\n"
      "  --payloads LIST          payloads with a road object, comma separated (default 0,1,2,3,10,11)\n"
      "  --intro-seconds S        road kept empty at the start (default 2)\n"
      "  --max-chips-per-second N densest chips allowed in any one second (default 6)\n"
      "  --road-track ID          track laid out on the road (default Chips)\n"
      "  --effect-track ID        track of the background effect, '' for none (default SpecialEffect)\n"
      "  --help                   this text\n"
      "\n"
      "Exit status: 0 all clean, 1 problems found, 2 usage error.");
}

// The whole text must be a number: "2.5s" fails because strtod stops before the end, and an empty
// text fails because it never moves from the start. value is overwritten even when the result is
// false.
bool ParseNumber(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end && *end == '\0' && end != text;
}

// Clears out before reading, so the default list is replaced rather than extended, and a failed
// parse leaves it partly filled. The caller exits in that case.
bool ParsePayloads(const std::string& text, std::vector<int>& out) {
  out.clear();
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    const long v = std::strtol(item.c_str(), &end, 10);
    // An empty item makes "0,,2" fail. A trailing comma as in "0,1," passes, because getline
    // delivers no last empty item.
    if (item.empty() || *end != '\0') return false;
    out.push_back(static_cast<int>(v));
  }
  // A text without any items is refused, since an empty list would make CheckRoad report every
  // road event.
  return !out.empty();
}

}  // namespace

int main(int argc, char** argv) {
  chartcheck::RoadRules rules;
  std::vector<std::string> songs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Captures i by reference and moves it on, so the loop does not read the value again as an
    // argument. The next argument is taken whatever it looks like, even if it starts with two
    // dashes.
    auto value = [&](const char* option) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "chartcheck: %s needs a value (see --help)\n", option);
        std::exit(2);
      }
      return argv[++i];
    };
    double number = 0;
    // Acts as soon as it is reached, so a bad option earlier on the line still ends with status 2.
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    } else if (arg == "--min-spin-seconds" || arg == "--intro-seconds" || arg == "--max-chips-per-second") {
      const char* text = value(arg.c_str());
      if (!ParseNumber(text, number) || number < 0) {
        std::fprintf(stderr, "chartcheck: %s takes a number of 0 or more, not '%s'\n", arg.c_str(), text);
        return 2;
      }
      (arg == "--min-spin-seconds" ? rules.minSpinSeconds : arg == "--intro-seconds" ? rules.introSeconds : rules.maxChipsPerSecond) = number;
    } else if (arg == "--payloads") {
      const char* text = value("--payloads");
      if (!ParsePayloads(text, rules.payloads)) {
        std::fprintf(stderr, "chartcheck: --payloads takes whole numbers separated by commas, not '%s'\n", text);
        return 2;
      }
    } else if (arg == "--road-track") {
      rules.roadTrack = value("--road-track");
    } else if (arg == "--effect-track") {
      rules.effectTrack = value("--effect-track");
    } else if (arg.rfind("--", 0) == 0) {
      std::fprintf(stderr, "chartcheck: unknown option %s (see --help)\n", arg.c_str());
      return 2;
    } else {
      songs.push_back(arg);
    }
  }
  if (songs.empty()) {
    std::fprintf(stderr, "chartcheck: name at least one song folder or chart (see --help)\n");
    return 2;
  }

  // Counts songs, not problems: a song with five problems adds one.
  int failed = 0;
  for (const std::string& path : songs) {
    music::SongLoadResult loaded = music::LoadSong(path);
    // A song that cannot be loaded is counted and the loop goes on, so one run reports on every
    // song named. The loader's message is printed without a path in front.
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
    // The tempo at sample 0 stands for the whole song here, since a song with more than one tempo
    // section has already been listed with a problem.
    std::printf("%s: ok (\"%s\", %s, %.0f BPM, %zu road events)\n", loaded.song->Source().c_str(), loaded.song->Title().c_str(),
                chartcheck::FormatTime(loaded.song->LengthSamples(), loaded.song->SampleRate()).c_str(), loaded.song->Bpm(0),
                road ? road->Count() : size_t{0});
  }
  if (failed) std::printf("chartcheck: %d of %zu songs have problems\n", failed, songs.size());
  // Returns 1 rather than the count, because many systems keep only the low eight bits of an exit
  // status and 256 failed songs would read as success.
  return failed ? 1 : 0;
}
