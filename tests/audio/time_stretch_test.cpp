#include <gtest/gtest.h>

#include <cstdio>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/TimeStretch.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/ToneMeasure.h"

namespace {

constexpr int kRate = engine::AudioMixer::kOutputRate;

TEST(TimeStretch, SlowsAToneWithoutChangingItsPitch) {
  if (!engine::TimeStretch::Available()) GTEST_SKIP() << "built without the time-stretch library";
  const std::vector<float> input = tone_measure::ToneWithClicks(2.0, 440.0, 10.0, 10.0, kRate);  // tone only
  for (double tempo : {0.5, 0.7, 0.95}) {
    engine::TimeStretch stretch(kRate);
    stretch.SetTempo(tempo);
    std::vector<float> output;
    std::vector<float> block(1024 * 2);
    const int inputFrames = static_cast<int>(input.size() / 2);
    for (int at = 0; at < inputFrames; at += 512) {
      stretch.Put(input.data() + 2 * static_cast<size_t>(at), std::min(512, inputFrames - at));
      while (int got = stretch.Take(block.data(), 1024)) output.insert(output.end(), block.begin(), block.begin() + 2 * got);
    }
    const double hz = tone_measure::ToneFrequency(output, 0, 2048, output.size() / 2 - 2048, kRate);
    EXPECT_NEAR(hz, 440.0, 4.4) << "tempo " << tempo;
    // What came out so far is the input's length at the slower speed, less the stretcher's lead.
    const double seconds = static_cast<double>(output.size() / 2) / kRate;
    EXPECT_NEAR(seconds, 2.0 / tempo, 0.3) << "tempo " << tempo;
  }
}

class StretchedSource : public ::testing::Test {
 protected:
  engine::AudioSource& NewSource(std::vector<float> stereo) {
    auto& object = world.CreateObject("music");
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetClip(std::make_shared<engine::AudioClip>("tone", 2, kRate, std::move(stereo)));
    world.FlushAwake();
    return source;
  }
  std::vector<float> Render(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    for (int at = 0; at < frames; at += 441) mixer().Render(out.data() + 2 * static_cast<size_t>(at), std::min(441, frames - at));
    return out;
  }
  engine::AudioMixer& mixer() { return world.Service<engine::AudioMixer>(); }
  engine::World world;
};

// The clock a stretched source reports is the clock of the sound that comes out: a click at song
// time t, played from s at tempo x, is heard (t - s) / x later, and the position says t then.
TEST_F(StretchedSource, PositionFollowsTheStretchedSound) {
  if (!engine::TimeStretch::Available()) GTEST_SKIP() << "built without the time-stretch library";
  const double beat = 0.5, start = 1.0, tempo = 0.7;
  auto& source = NewSource(tone_measure::ToneWithClicks(12.0, 440.0, beat, 0.25, kRate));
  ASSERT_TRUE(source.SetTempo(tempo));
  source.SetTime(start);
  source.Play();
  const int frames = static_cast<int>(10.0 / tempo * kRate);
  const std::vector<float> out = Render(frames);
  EXPECT_NEAR(source.Time(), start + 10.0, 1e-3);

  const auto clicks = tone_measure::ClickStarts(out, 1, 0.2f, static_cast<size_t>(0.1 * kRate));
  ASSERT_GE(clicks.size(), 6u);
  double worst = 0, sum = 0;
  for (size_t clickAt : clicks) {
    const double heard = static_cast<double>(clickAt) / kRate;
    const double songTime = start + heard * tempo;
    // The nearest click of the song to where the clock says it is.
    const double nearest = 0.25 + std::round((songTime - 0.25) / beat) * beat;
    worst = std::max(worst, std::fabs(songTime - nearest) / tempo);
    sum += (songTime - nearest) / tempo;
  }
  const double mean = sum / static_cast<double>(clicks.size());
  std::printf("stretched clicks: %zu heard, from the clock: mean %+.1f ms, worst %.1f ms (real time)\n", clicks.size(),
              mean * 1000, worst * 1000);
  // The mean is the stretcher's lead as compensated; the rest is where its splices fall (WSOLA
  // moves each segment within its seek window).
  EXPECT_LT(std::fabs(mean), 0.006);
  EXPECT_LT(worst, 0.020);
  EXPECT_NEAR(tone_measure::ToneFrequency(out, 0, 4096, out.size() / 2, kRate), 440.0, 4.4);
}

// Without rendering (a headless run nobody hears) the position moves exactly as with it.
TEST_F(StretchedSource, AdvancingWithoutSoundMovesLikeMixing) {
  if (!engine::TimeStretch::Available()) GTEST_SKIP() << "built without the time-stretch library";
  auto& source = NewSource(tone_measure::ToneWithClicks(6.0, 440.0, 0.5, 0.25, kRate));
  ASSERT_TRUE(source.SetTempo(0.55));
  source.Play();
  Render(44100);
  const int mixed = source.TimeSamples();
  source.SetTimeSamples(0);
  mixer().SetRendering(false);
  mixer().AdvanceSeconds(1.0);
  EXPECT_EQ(source.TimeSamples(), mixed);
  EXPECT_NEAR(mixed, 0.55 * 44100, 1);
}

}  // namespace
