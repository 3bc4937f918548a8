// songgen: makes the game's demo songs (synthesised audio plus a chart that follows it) from the
// recipes in SongPlans.cpp. Deterministic: the same build gives the same files.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/cli/CommandLine.h"
#include "music/SongLoader.h"
#include "music/check/ChartRules.h"
#include "tools/songgen/ChartWriter.h"
#include "tools/songgen/Charter.h"
#include "tools/songgen/Composer.h"
#include "tools/songgen/OggVorbisWriter.h"
#include "tools/songgen/SongPlan.h"
#include "tools/songgen/Synth.h"

namespace fs = std::filesystem;

namespace {

// Synthesis, chart, tempo map and encoder all use this one rate, so sample positions in the chart
// fit the audio.
constexpr int kSampleRate = 44100;
// Serves both as the name of the file on disk and as the audio name inside the chart, so the two
// cannot drift apart.
constexpr const char* kAudioFile = "music.ogg";

constexpr const char* kDescription =
    "Synthesises a demo song and writes FOLDER/chart.json and FOLDER/music.ogg (44100 Hz stereo):\n"
    "  songgen --song NAME --out FOLDER    one song\n"
    "  songgen --all --out SONGS_FOLDER    every song, each to SONGS_FOLDER/<name>/\n"
    "  songgen --list                      the songs there are\n"
    "The chart is checked against the road's rules before it is written; a song that breaks them\n"
    "is an error.";

// Makes one song from its plan: compose, synthesise, chart, check, then write. Audio and chart
// both come from the same score, which is what keeps them in step. Returns 0 on success and 1 on
// failure, with the reason on stderr.
int Generate(const songgen::SongPlan& plan, const fs::path& folder, double minSpinSeconds, float quality) {
  const auto began = std::chrono::steady_clock::now();
  std::error_code ec;
  // The folder is made first, so a bad path fails before the slow synthesis starts.
  fs::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "songgen: %s: cannot create the folder: %s\n", folder.string().c_str(), ec.message().c_str());
    return 1;
  }
  const songgen::Score score = songgen::Compose(plan);
  std::printf("songgen: %s: %d bars at %.0f BPM, synthesising...\n", plan.name.c_str(), score.totalBars, plan.bpm);
  // Flushed so that the line shows before the long step, even when the output is piped.
  std::fflush(stdout);
  const songgen::RenderedAudio audio = songgen::Render(score, plan, kSampleRate);
  const double synthSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  songgen::CharterSettings settings;
  // The charter and the checker must get the same minimum; with a larger one in the rules alone,
  // zones laid out correctly could be refused.
  settings.minSpinSeconds = minSpinSeconds;
  const songgen::Chart chart = songgen::MakeChart(score, kSampleRate, settings);

  // Check the chart with the same rules the chart checker applies, before anything is written.
  std::vector<music::EventTrack> tracks;
  // This song exists only in memory for the check. ChartJson builds its own tracks and tempo from
  // the same chart, so a change to the names or the tempo there must be repeated here.
  tracks.emplace_back("Chips", chart.road);
  tracks.emplace_back("SpecialEffect", chart.effects);
  const music::Song song(plan.title, (folder / music::kChartFileName).string(), nullptr,
                         music::TempoMap(kSampleRate, {{0, plan.bpm}}), std::move(tracks));
  chartcheck::RoadRules rules;
  rules.minSpinSeconds = minSpinSeconds;
  const auto problems = chartcheck::CheckRoad(song, rules);
  // Prints every problem before giving up, so one run shows them all.
  for (const auto& p : problems) std::fprintf(stderr, "songgen: %s: %s: %s\n", plan.name.c_str(), p.where.c_str(), p.message.c_str());
  if (!problems.empty()) return 1;

  // Write under temporary names and rename, so an interrupted build never leaves a half song.
  std::string error;
  // The temporary files lie in the song's own folder, so the renames stay within one directory.
  const fs::path audioTemp = folder / (std::string(kAudioFile) + ".tmp");
  const fs::path chartTemp = folder / (std::string(music::kChartFileName) + ".tmp");
  std::printf("songgen: %s: synthesised %.1f s of audio in %.1f s, encoding...\n", plan.name.c_str(),
              static_cast<double>(audio.frames) / kSampleRate, synthSeconds);
  std::fflush(stdout);
  // The chart is written only if the audio was encoded; either call leaves its reason in error.
  if (!songgen::WriteOggVorbis(audioTemp, audio.interleaved, 2, kSampleRate, quality, plan.title, error) ||
      !songgen::WriteTextFile(chartTemp, songgen::ChartJson(plan.title, kAudioFile, kSampleRate, plan.bpm, chart), error)) {
    std::fprintf(stderr, "songgen: %s\n", error.c_str());
    return 1;
  }
  // The audio moves first, and the chart only if that worked, so a new chart.json is never put
  // beside an older music.ogg.
  fs::rename(audioTemp, folder / kAudioFile, ec);
  if (!ec) fs::rename(chartTemp, folder / music::kChartFileName, ec);
  if (ec) {
    std::fprintf(stderr, "songgen: %s: cannot move the files into place: %s\n", folder.string().c_str(), ec.message().c_str());
    return 1;
  }

  int chips = 0, zones = 0;
  // The tests add 0 or 1 to each count. Road lines and scenery fall in neither.
  for (const auto& e : chart.road) {
    chips += chartcheck::IsChip(e.payload);
    zones += chartcheck::IsSpinZone(e.payload);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("songgen: %s: \"%s\" done in %.1f s (%d chips, %d spin zones, %zu effects) -> %s\n", plan.name.c_str(), plan.title.c_str(),
              seconds, chips, zones, chart.effects.size(), folder.string().c_str());
  return 0;
}

}  // namespace

// Exit codes are 0 for success, 1 when a song could not be made and 2 for wrong usage; a stop from
// the parser returns its own code.
int main(int argc, char** argv) {
  std::string song;
  std::string out;
  bool all = false;
  bool list = false;
  double minSpin = 3.0;
  float quality = 0.3f;
  engine::cli::CommandLine cli("songgen", kDescription);
  CLI::App& app = cli.App();
  // Neither --song nor --out is marked as required, because --list works without them; the check
  // after the listing covers the other cases.
  app.add_option("--song", song, "the demo song to make (see --list)");
  app.add_option("--out", out, "the song's folder (with --all: the folder of song folders)");
  app.add_flag("--all", all, "make every demo song");
  app.add_flag("--list", list, "list the demo songs and exit");
  app.add_option("--min-spin-seconds", minSpin, "shortest spin zone to lay out")
      ->check(engine::cli::Number(0.001))
      ->capture_default_str();
  app.add_option("--quality", quality, "Vorbis quality")->check(engine::cli::Number(-0.1f, 1.0f))->capture_default_str();
  if (auto stop = cli.Parse(argc, argv)) return *stop;
  if (list) {
    // Tab-separated, so scripts can split the columns.
    for (const auto& p : songgen::DemoSongs()) std::printf("%s\t%s\t%.0f BPM\n", p.name.c_str(), p.title.c_str(), p.bpm);
    return 0;
  }
  if (out.empty() || (song.empty() && !all)) {
    std::fprintf(stderr, "songgen: give --song NAME (or --all) and --out FOLDER (see --help)\n");
    return 2;
  }
  // With both --all and --song given, --all wins. The first song that fails ends the run, and
  // those already made remain.
  if (all) {
    for (const auto& p : songgen::DemoSongs())
      if (int rc = Generate(p, fs::path(out) / p.name, minSpin, quality)) return rc;
    return 0;
  }
  const auto plan = songgen::FindPlan(song);
  if (!plan) {
    std::fprintf(stderr, "songgen: no song named '%s' (see --list)\n", song.c_str());
    return 2;
  }
  // Here --out is the song's folder itself; only --all adds the plan's name to it.
  return Generate(*plan, out, minSpin, quality);
}
