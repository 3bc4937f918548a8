/*
 * Tests the demo songs at three levels: the generated files as LoadSong reads them, the composer
 * and charter called directly, and the chartcheck program run as a separate process. The first
 * needs the generated assets and the last needs the built tool as well, both found through path
 * macros. The second works in memory from the song plans alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "music/SongLoader.h"
#include "music/check/ChartRules.h"
#include "tools/songgen/Charter.h"
#include "tools/songgen/Composer.h"
#include "tools/songgen/SongPlan.h"

namespace {

// The songs the build generated into the generated assets (the velmora_songs target).
TEST(DemoSongs, FiveDistinctSongsLoadWithinTheirTempoAndLengthRange) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"first-light", "First Light"}, {"night-drive", "Night Drive"}, {"neon-tide", "Neon Tide"},
      {"slow-bloom", "Slow Bloom"},   {"storm-run", "Storm Run"}};
  std::set<int> tempos;
  for (const auto& [folder, title] : expected) {
    const auto loaded = music::LoadSong(std::string(VELMORA_GENERATED_ASSETS) + "/Songs/" + folder);
    ASSERT_TRUE(loaded) << loaded.error;
    const music::Song& song = *loaded.song;
    EXPECT_EQ(song.Title(), title);
    EXPECT_EQ(song.SampleRate(), 44100);
    const double bpm = song.Bpm(0);
    EXPECT_GE(bpm, 60);
    EXPECT_LE(bpm, 180);
    // Tempos are cut to whole numbers, so two songs at 120.2 and 120.8 would count as one and fail
    // the check for five.
    tempos.insert(static_cast<int>(bpm));
    const double seconds = song.LengthSamples() / 44100.0;
    EXPECT_GE(seconds, 60) << folder;
    EXPECT_LE(seconds, 240) << folder;
    EXPECT_TRUE(chartcheck::CheckRoad(song, chartcheck::RoadRules{}).empty()) << folder;

    // Loud enough to hear, never clipping.
    double sum = 0;
    float peak = 0;
    for (float s : song.Audio()->Samples()) {
      sum += static_cast<double>(s) * s;
      peak = std::max(peak, std::abs(s));
    }
    // An empty buffer gives 0 / 0, which is not a number; the comparison with 0.05 is then false,
    // so a song without samples fails too.
    const double rms = std::sqrt(sum / static_cast<double>(song.Audio()->Samples().size()));
    EXPECT_LT(peak, 1.0f) << folder;
    EXPECT_GT(rms, 0.05) << folder;
  }
  EXPECT_EQ(tempos.size(), 5u);
  EXPECT_LE(*tempos.begin(), 65) << "Slow Bloom is the slow one";
  EXPECT_GE(*tempos.rbegin(), 175) << "Storm Run is the fast one";
}

TEST(DemoSongs, ChartsFollowTheMusicAndGenerationIsDeterministic) {
  for (const auto& plan : songgen::DemoSongs()) {
    const songgen::Score score = songgen::Compose(plan);
    const songgen::Chart chart = songgen::MakeChart(score, 44100, {});
    // Composes again from the plan instead of reusing score, so a difference in either step would
    // show.
    const songgen::Chart again = songgen::MakeChart(songgen::Compose(plan), 44100, {});
    // The sizes must match before the loop may index both charts.
    ASSERT_EQ(chart.road.size(), again.road.size()) << plan.name;
    for (size_t i = 0; i < chart.road.size(); ++i) {
      EXPECT_EQ(chart.road[i].startSample, again.road[i].startSample);
      EXPECT_EQ(chart.road[i].payload, again.road[i].payload);
    }
    // Every chip sits on the onset of a lead or snare note; every spin zone starts a breakdown.
    const double spb = 44100 * 60.0 / plan.bpm;
    // The sets hold exact sample positions, with no tolerance: at 120 BPM a note on beat 2.5 is
    // sample 55125. The chart has to round its beats to the same sample to be found here.
    std::set<int> onsets, breakdowns;
    for (const auto& n : score.notes)
      if (n.instrument == songgen::Instrument::Lead || n.instrument == songgen::Instrument::Snare)
        onsets.insert(static_cast<int>(std::lround(n.beat * spb)));
    for (const auto& s : score.sections)
      if (s.kind == songgen::SectionKind::Breakdown) breakdowns.insert(static_cast<int>(std::lround(score.StartBeat(s) * spb)));
    int chips = 0, zones = 0, lines = 0;
    for (const auto& e : chart.road) {
      if (chartcheck::IsChip(e.payload)) {
        ++chips;
        EXPECT_TRUE(onsets.count(e.startSample)) << plan.name << ": chip at " << e.startSample << " is on no note";
      }
      if (chartcheck::IsSpinZone(e.payload)) {
        ++zones;
        EXPECT_TRUE(breakdowns.count(e.startSample)) << plan.name;
      }
      lines += e.payload == chartcheck::kRoadLine;
    }
    // The checks in the loop would pass on an empty road; these minimum counts make sure there was
    // something to check.
    EXPECT_GT(chips, 40) << plan.name;
    EXPECT_GE(zones, 1) << plan.name;
    EXPECT_GE(lines, 1) << plan.name;
    EXPECT_FALSE(chart.effects.empty()) << plan.name;
  }
}

TEST(ChartCheckTool, ReportsProblemsWithPositionsAndFailsTheExitStatus) {
  const std::string tool = std::string(VELMORA_BINARY_DIR) + "/tools/chartcheck/chartcheck";
  EXPECT_EQ(std::system((tool + " --help > /dev/null").c_str()), 0);
  const std::string clean = std::string(VELMORA_GENERATED_ASSETS) + "/Songs/slow-bloom";
  EXPECT_EQ(std::system((tool + " " + clean + " > /dev/null").c_str()), 0);
  // The same song is too short for a strict spin rule: the tool says where and exits 1.
  const std::string strict = tool + " --min-spin-seconds 30 " + clean + " 2>&1";
  // popen reads only standard output, so the 2>&1 in the command is needed to catch messages sent
  // to standard error.
  FILE* pipe = popen(strict.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // pclose waits for the tool and returns a wait status, not the bare exit code; on Linux an exit
  // with 1 arrives as 256. That is why it is compared with zero only.
  const int status = pclose(pipe);
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("chart.json: tracks[0].events["), std::string::npos) << output;
  EXPECT_NE(output.find("it must last at least 30 s"), std::string::npos) << output;
  EXPECT_NE(std::system((tool + " --payloads x " + clean + " 2> /dev/null").c_str()), 0);
}

}  // namespace
