// Charting each demo song from its audio alone: the tempo found must be the song's (or its double
// or half), and the chart must pass the checker with the level's own figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/AudioTestFiles.h"
#include "engine/audio/AudioDecoder.h"
#include "music/autochart/AutoCharter.h"
#include "music/check/SongCheck.h"
#include "tools/songgen/SongPlan.h"

namespace {

// Both the charter and the checker get these rules, so a chart is judged by the same figures it
// was built with. The function returns a value, so a failed read can only be an EXPECT: the test
// is marked failed but still runs on with whatever is in the rules. The end-zone flag is set after
// the read, so nothing in the tuning file can override it.
chartcheck::RoadRules LevelRules() {
  chartcheck::RoadRules rules;
  std::string error;
  EXPECT_TRUE(chartcheck::ReadLevelTuning(std::string(VELMORA_SOURCE_ASSETS) + "/level/tuning.json", rules, error)) << error;
  rules.endAfterLastSpinZone = true;
  return rules;
}

// Each song is charted into a scratch folder of its own, and the chart is then read back from
// result.chart by the checker, so the tempo compared below is the one written to disk rather than
// a figure held in memory.
TEST(AutoChart, FindsEachDemoSongsTempoAndMakesAChartThatPasses) {
  audio_test::ScratchFolder scratch("autochart");
  const chartcheck::RoadRules rules = LevelRules();
  for (const songgen::SongPlan& plan : songgen::DemoSongs()) {
    SCOPED_TRACE(plan.name);
    music::autochart::AutoChartOptions options;
    options.road.rules = rules;
    const auto audio = std::filesystem::path(VELMORA_GENERATED_ASSETS) / "Songs" / plan.name / "music.ogg";
    const auto result = music::autochart::AutoChart(audio, scratch.path() / plan.name, options);
    ASSERT_TRUE(result.ok) << result.error;
    const auto check = chartcheck::CheckSongAt(result.chart, rules);
    // The checker's lines are reported before the fatal check on the song, so when the song is
    // null the log already holds the reasons.
    for (const auto& line : check.lines) ADD_FAILURE() << line;
    ASSERT_TRUE(check.song);
    const double found = check.song->Bpm(0);
    // Starts at 1, a 100 % error, and keeps the smallest relative error over the three accepted
    // readings. For a 120 BPM song, 240 found gives 240 / 240 - 1 = 0 and passes; 40 found is
    // nearest to the half, 60, and is still 0.33 off, so it fails the 1 % limit.
    double best = 1;
    for (double factor : {1.0, 2.0, 0.5}) best = std::min(best, std::fabs(found / (plan.bpm * factor) - 1));
    std::printf("  %s: %.3f BPM found, %.1f BPM made (off by %.3f %%)\n", plan.name.c_str(), found, plan.bpm, best * 100);
    EXPECT_LT(best, 0.01) << found << " BPM for a song of " << plan.bpm;
  }
}

// Onsets on every quarter beat of ten bars at 120 BPM (a bar is 2 s): each bar keeps as many as
// the difficulty's chips per second allow over it (easy 1.2, normal 2.2, hard 3.5), no more.
TEST(AutoChart, EachBarKeepsTheChipsItsDifficultyAllows) {
  music::autochart::BeatAnalysis analysis;
  analysis.bpm = 120;
  analysis.firstBeatSeconds = 1;
  analysis.trackedBeats = 40;
  // Onsets 0.125 s apart, from 1 s to 20.625 s. A full bar holds 16 of them and the tenth holds
  // 14, still more than the hard level keeps, so the limit decides the count in every bar.
  for (int q = 0; q < 158; ++q) analysis.onsets.push_back({1 + 0.125 * q, 1.0});
  const struct {
    music::import::Difficulty difficulty;
    // Chips per second times the 2 s bar, rounded down: 1.2 gives 2.4 and so 2, 2.2 gives 4.4 and
    // so 4, 3.5 gives 7.
    int perBar;
  } cases[] = {{music::import::Difficulty::easy, 2}, {music::import::Difficulty::normal, 4}, {music::import::Difficulty::hard, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(music::autochart::NameOf(c.difficulty));
    music::import::ImportedChart chart;
    std::string error;
    ASSERT_TRUE(music::autochart::ChartFromAnalysis(analysis, 30, c.difficulty, chart, error)) << error;
    std::vector<int> perBar(10, 0);
    for (const auto& note : chart.notes) {
      ASSERT_EQ(note.kind, music::import::Note::tap) << "no spin zone in a song that never pauses";
      // Bars are counted from the first beat at 1 s: a chip at 20.625 s is 19.625 s in, 9.8 bars,
      // so it falls in bar 9. The two checks below keep the index inside the ten counters.
      const int bar = static_cast<int>((note.seconds - 1) / 2);
      ASSERT_GE(bar, 0);
      ASSERT_LT(bar, 10);
      ++perBar[static_cast<size_t>(bar)];
    }
    // Comparing the whole vector catches a surplus in one bar that makes up for a gap in another,
    // which a total would hide.
    EXPECT_EQ(perBar, std::vector<int>(10, c.perBar));
  }
}

// Telephone-rate and studio-rate copies of a demo song: the tracker's frames must keep their
// length in time, or its tempo comes out a fraction of the song's (8 kHz once gave a fifth).
TEST(AutoChart, FindsTheTempoAtEveryCommonSampleRate) {
  // The rates lie well below, at half of and above 44100 Hz, and the same three tempo readings are
  // accepted as for the untouched songs.
  audio_test::ScratchFolder scratch("autochart-rates");
  const songgen::SongPlan plan = songgen::DemoSongs().front();
  const auto decoded = engine::LoadAudioClip(std::filesystem::path(VELMORA_GENERATED_ASSETS) / "Songs" / plan.name / "music.ogg");
  ASSERT_TRUE(decoded) << decoded.error;
  const engine::AudioClip& original = *decoded.clip;
  for (const int rate : {8000, 22050, 96000}) {
    SCOPED_TRACE(rate);
    // Linear interpolation is enough for the beat: the tracker listens to onsets, not to timbre.
    const int frames = static_cast<int>(static_cast<double>(original.FrameCount()) * rate / original.Frequency());
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f) {
      // Position of the new frame in the original, in frames. From 44100 to 8000 Hz, frame 3 lands
      // at 16.5375, so it mixes samples 16 and 17 with t = 0.5375.
      const double at = static_cast<double>(f) * original.Frequency() / rate;
      // The cap keeps i + 1 within the clip, which must have at least two frames. When upsampling,
      // the last few positions lie past the final pair; t then exceeds 1 and the line through that
      // pair is carried on.
      const int i = std::min(static_cast<int>(at), original.FrameCount() - 2);
      const double t = at - i;
      // Only channel 0 is read, which matches the single channel declared when the WAV is written.
      samples[static_cast<size_t>(f)] = static_cast<float>((1 - t) * original.Sample(i, 0) + t * original.Sample(i + 1, 0));
    }
    const auto wav = scratch.path() / ("at-" + std::to_string(rate) + ".wav");
    std::string error;
    ASSERT_TRUE(engine::WriteWav16(engine::AudioClip("resampled", 1, rate, std::move(samples)), wav, error)) << error;
    music::autochart::AutoChartOptions options;
    options.road.rules = LevelRules();
    const auto result = music::autochart::AutoChart(wav, scratch.path() / std::to_string(rate), options);
    ASSERT_TRUE(result.ok) << result.error;
    const auto check = chartcheck::CheckSongAt(result.chart, options.road.rules);
    // Unlike the demo song test, the checker's lines do not fail this one; the first is only shown
    // when there is no song to take a tempo from.
    ASSERT_TRUE(check.song) << (check.lines.empty() ? "" : check.lines.front());
    const double found = check.song->Bpm(0);
    double best = 1;
    for (double factor : {1.0, 2.0, 0.5}) best = std::min(best, std::fabs(found / (plan.bpm * factor) - 1));
    EXPECT_LT(best, 0.01) << found << " BPM for a song of " << plan.bpm;
  }
}

// The loop must run from easy to hard, since each chart is compared with the one before it. The
// two refusals after it use audio that differs in one respect each: long enough but silent, then
// not silent but too short.
TEST(AutoChart, DensityGrowsWithDifficultyAndSilenceHasNoBeat) {
  audio_test::ScratchFolder scratch("autochart-density");
  const auto audio = std::filesystem::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light/music.ogg";
  // Starting from zero with a strict comparison also requires the easy chart to have at least one
  // chip.
  size_t previous = 0;
  for (auto d : {music::import::Difficulty::easy, music::import::Difficulty::normal, music::import::Difficulty::hard}) {
    music::autochart::AutoChartOptions options;
    options.difficulty = d;
    options.road.rules = LevelRules();
    const auto result = music::autochart::AutoChart(audio, scratch.path() / music::autochart::NameOf(d), options);
    ASSERT_TRUE(result.ok) << result.error;
    const auto check = chartcheck::CheckSongAt(result.chart, options.road.rules);
    ASSERT_TRUE(check.Clean()) << (check.lines.empty() ? "" : check.lines.front());
    const size_t chips = check.song->Track("Chips").Count();
    EXPECT_GT(chips, previous) << music::autochart::NameOf(d);
    previous = chips;
  }
  // Twenty seconds, so that the refusal is about the missing beat and not about the length, as it
  // is for the 5 s clip below.
  engine::AudioClip silence("silence", 1, 44100, std::vector<float>(44100 * 20, 0.0f));
  std::string error;
  ASSERT_TRUE(engine::WriteWav16(silence, scratch.path() / "silence.wav", error)) << error;
  const auto none = music::autochart::AutoChart(scratch.path() / "silence.wav", scratch.path() / "silent", {});
  EXPECT_FALSE(none.ok);
  EXPECT_NE(none.error.find("silence.wav: no steady beat found"), std::string::npos) << none.error;
  // A constant level of 0.1 rather than zeros; the length is the reason that must be given.
  engine::AudioClip blip("blip", 1, 44100, std::vector<float>(44100 * 5, 0.1f));
  ASSERT_TRUE(engine::WriteWav16(blip, scratch.path() / "blip.wav", error)) << error;
  const auto tooShort = music::autochart::AutoChart(scratch.path() / "blip.wav", scratch.path() / "blip", {});
  EXPECT_NE(tooShort.error.find("blip.wav: only 5 s long"), std::string::npos) << tooShort.error;
}

// What sox writes by default: 32-bit PCM WAV. Music in it is charted; a steady tone in it is
// refused with what is wrong with the audio, not with what the road's rules left.
TEST(AutoChart, A32BitPcmWavIsChartedAndASteadyToneIsSaidToHaveNoNotes) {
  // The music is decoded and written out again with its own channels and rate, so the container
  // and sample format are what is new to the charter.
  audio_test::ScratchFolder scratch("autochart-wav32");
  const auto decoded = engine::LoadAudioClip(std::filesystem::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light/music.ogg");
  ASSERT_TRUE(decoded) << decoded.error;
  const auto& clip = *decoded.clip;
  ASSERT_TRUE(audio_test::WriteSndfile(scratch.path() / "music.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32,
                                       std::vector<float>(clip.Samples().begin(), clip.Samples().end()), clip.Channels(), clip.Frequency()));
  music::autochart::AutoChartOptions options;
  options.road.rules = LevelRules();
  const auto music = music::autochart::AutoChart(scratch.path() / "music.wav", scratch.path() / "music", options);
  EXPECT_TRUE(music.ok) << music.error;
  ASSERT_TRUE(audio_test::WriteSndfile(scratch.path() / "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32,
                                       audio_test::Sine(440, 44100 * 30, 44100, 1), 1, 44100));
  const auto tone = music::autochart::AutoChart(scratch.path() / "tone.wav", scratch.path() / "tone", options);
  EXPECT_FALSE(tone.ok);
  // Searching backwards from position 0 can only match at the start, so the message must open with
  // the full path followed by its reason.
  EXPECT_EQ(tone.error.rfind((scratch.path() / "tone.wav").string() + ": no ", 0), 0u) << tone.error;
  EXPECT_EQ(tone.error.find("chips are left"), std::string::npos) << tone.error;
}

}  // namespace
