// Songs of any length cost the same memory to chart: the beat tracker takes the audio a block at
// a time, and a song past the length limit is refused from its headers.
#include <gtest/gtest.h>

#include "audio/AudioTestFiles.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/ByteSource.h"
#include "music/SongLoader.h"
#include "music/autochart/AutoCharter.h"
#include "music/autochart/BeatAnalysis.h"

namespace {

namespace fs = std::filesystem;
const fs::path kDemoAudio = fs::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light/music.ogg";

TEST(SongLength, TheBeatTrackerHearsTheSameWhateverTheBlocksItIsFed) {
  const engine::AudioLoadResult decoded = engine::LoadAudioClip(kDemoAudio);
  ASSERT_TRUE(decoded) << decoded.error;
  const engine::AudioClip& clip = *decoded.clip;
  const music::autochart::BeatAnalysis whole = music::autochart::Analyse(clip);
  ASSERT_GT(whole.bpm, 0);
  // Blocks smaller than a hop, not a multiple of it, and larger than many hops.
  for (const size_t frames : {size_t{1}, size_t{333}, size_t{65536}}) {
    SCOPED_TRACE(frames);
    music::autochart::BeatTracker tracker(clip.Frequency());
    const auto& samples = clip.Samples();
    const size_t step = frames * static_cast<size_t>(clip.Channels());
    for (size_t at = 0; at < samples.size(); at += step)
      tracker.Feed(std::span<const float>(samples).subspan(at, std::min(step, samples.size() - at)), clip.Channels());
    const music::autochart::BeatAnalysis fed = tracker.Finish();
    EXPECT_EQ(fed.bpm, whole.bpm);
    EXPECT_EQ(fed.firstBeatSeconds, whole.firstBeatSeconds);
    EXPECT_EQ(fed.onsets.size(), whole.onsets.size());
    EXPECT_EQ(fed.loudness, whole.loudness);
  }
}

TEST(SongLength, ASongOverTwoHoursIsRefusedWithOneLine) {
  const struct {
    int frequency;
    long long seconds;
    bool refused;
  } cases[] = {
      {44100, 3 * 60, false},
      {44100, music::kLongestSongSeconds, false},
      {44100, music::kLongestSongSeconds + 1, true},
      {8000, 4 * 60 * 60, true},
      {192000, music::kLongestSongSeconds + 60, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    // A streamed clip carries the length its headers promise; nothing of it is decoded here.
    const auto bytes = std::make_shared<engine::MemoryBytes>(std::span<const uint8_t>());
    const engine::AudioClip clip("long", 2, c.frequency, static_cast<int>(c.seconds * c.frequency), bytes);
    const std::string problem = music::SongLengthProblem(clip, "/songs/long/music.flac");
    EXPECT_EQ(!problem.empty(), c.refused) << problem;
    if (!c.refused) continue;
    EXPECT_EQ(problem.rfind("/songs/long/music.flac: ", 0), 0u) << problem;
    EXPECT_NE(problem.find("longer than the 120"), std::string::npos) << problem;
  }
}

TEST(SongLength, ChartingStopsBetweenBlocksWhenTheGameCloses) {
  audio_test::ScratchFolder scratch("chart-cancelled");
  int asked = 0;
  music::autochart::AutoChartOptions options;
  options.cancelled = [&asked] { return ++asked > 2; };
  const auto result = music::autochart::AutoChart(kDemoAudio, scratch.path(), options);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("charting stopped"), std::string::npos) << result.error;
  EXPECT_EQ(asked, 3) << "asked once a block until the answer was yes";
  EXPECT_FALSE(fs::exists(scratch.path() / "chart.json"));
}

}  // namespace
