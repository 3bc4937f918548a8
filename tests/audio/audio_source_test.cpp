#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

// A clip whose every frame holds `value` (mono), so what the mixer adds is easy to read.
engine::ClipHandle Constant(int frames, float value = 0.5f, int rate = 44100) {
  return std::make_shared<engine::AudioClip>("constant", 1, rate, std::vector<float>(static_cast<size_t>(frames), value));
}

// A mono ramp 0, 1, 2, ... scaled down, to see which frame the mixer read.
engine::ClipHandle Ramp(int frames) {
  std::vector<float> v(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) v[static_cast<size_t>(i)] = static_cast<float>(i) / 100000.0f;
  return std::make_shared<engine::AudioClip>("ramp", 1, 44100, std::move(v));
}

class Mixing : public ::testing::Test {
 protected:
  engine::AudioSource& NewSource(engine::ClipHandle clip) {
    auto& object = world.CreateObject("source");
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetClip(std::move(clip));
    world.FlushAwake();
    return source;
  }
  std::vector<float> Render(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer().Render(out.data(), frames);
    return out;
  }
  engine::AudioMixer& mixer() { return world.Service<engine::AudioMixer>(); }
  engine::World world;
};

TEST(MixerClockTest, HandsOutExactlyTheFramesOfTheTimeGiven) {
  engine::MixerClock clock(44100);
  int64_t total = 0;
  for (int i = 0; i < 60; ++i) total += clock.FramesFor(1.0 / 60);
  EXPECT_EQ(total, 44100);
  // Uneven frames add up to the frames of their sum, never drifting.
  const double steps[] = {0.013, 0.021, 0.0167, 0.0333, 0.005};
  double seconds = 0;
  for (int i = 0; i < 1000; ++i) {
    const double dt = steps[i % 5];
    seconds += dt;
    total += clock.FramesFor(dt);
  }
  EXPECT_NEAR(static_cast<double>(total), 44100 + seconds * 44100, 1.0);
  EXPECT_EQ(clock.FramesFor(-1), 0);
}

TEST_F(Mixing, PositionFollowsTheFramesRendered) {
  auto& source = NewSource(Constant(100000));
  source.Play();
  Render(735);
  EXPECT_EQ(source.TimeSamples(), 735);
  for (int i = 0; i < 59; ++i) mixer().AdvanceSeconds(1.0 / 60);
  EXPECT_EQ(source.TimeSamples(), 44100);
  EXPECT_EQ(mixer().FramesRendered(), 44100);
  EXPECT_DOUBLE_EQ(source.Time(), 1.0);
}

TEST_F(Mixing, HalfPitchPlaysAtHalfSpeedAndTakesTwiceAsLong) {
  auto& source = NewSource(Ramp(1000));
  source.pitch = 0.5f;
  source.Play();
  auto out = Render(1000);
  EXPECT_EQ(source.TimeSamples(), 500);
  // Frame 3 of the output reads halfway between clip frames 1 and 2.
  EXPECT_NEAR(out[2 * 3], 1.5f / 100000.0f, 1e-9);
  Render(999);
  EXPECT_TRUE(source.IsPlaying());
  Render(1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.TimeSamples(), 1000);  // stopped at its end
}

TEST_F(Mixing, PitchZeroIsSilentAndHoldsThePosition) {
  auto& source = NewSource(Constant(10000));
  source.Play();
  Render(100);
  source.pitch = 0;
  auto out = Render(500);
  EXPECT_EQ(source.TimeSamples(), 100);
  for (float s : out) EXPECT_EQ(s, 0.0f);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(Mixing, PauseHoldsResumeContinuesStopRewinds) {
  auto& source = NewSource(Constant(10000));
  source.Play();
  Render(300);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  auto silent = Render(300);
  EXPECT_EQ(source.TimeSamples(), 300);
  EXPECT_EQ(silent[10], 0.0f);
  source.UnPause();
  Render(200);
  EXPECT_EQ(source.TimeSamples(), 500);
  source.Pause();
  source.Play();  // Play on a paused source resumes where it was
  Render(100);
  EXPECT_EQ(source.TimeSamples(), 600);
  source.Stop();
  EXPECT_EQ(source.TimeSamples(), 0);
  source.SetTimeSamples(4000);
  source.Play();  // from a stop: at the position set
  Render(10);
  EXPECT_EQ(source.TimeSamples(), 4010);
}

TEST_F(Mixing, LoopWrapsAndOneShotsOverlapOnTheirOwnVoices) {
  auto& source = NewSource(Constant(1000, 0.25f));
  source.loop = true;
  source.Play();
  Render(1500);
  EXPECT_EQ(source.TimeSamples(), 500);
  EXPECT_TRUE(source.IsPlaying());

  auto& fx = NewSource(nullptr);
  fx.volume = 0.5f;
  fx.PlayOneShot(Constant(100, 0.5f));
  fx.PlayOneShot(Constant(50, 0.5f), 0.5f);
  auto out = Render(200);
  // Loop 0.25 + first shot 0.5*0.5 + second shot 0.5*0.5*0.5 while all three sound.
  EXPECT_FLOAT_EQ(out[2 * 10], 0.25f + 0.25f + 0.125f);
  EXPECT_FLOAT_EQ(out[2 * 75 + 1], 0.25f + 0.25f);
  EXPECT_FLOAT_EQ(out[2 * 150], 0.25f);
  EXPECT_FALSE(fx.IsSounding());
}

TEST_F(Mixing, ClipsAtOtherRatesAreResampledToTheOutputRate) {
  auto& source = NewSource(Constant(22050, 0.5f, 22050));  // one second at 22050 Hz
  source.Play();
  mixer().AdvanceSeconds(0.5);
  EXPECT_EQ(source.TimeSamples(), 11025);  // half a second of its own frames
  mixer().AdvanceSeconds(0.5);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Mixing, DisabledSourcesLeaveTheMixAndTheSumIsClamped) {
  auto& a = NewSource(Constant(10000, 0.8f));
  auto& b = NewSource(Constant(10000, 0.8f));
  a.Play();
  b.Play();
  EXPECT_EQ(mixer().SourceCount(), 2u);
  auto loud = Render(10);
  EXPECT_EQ(loud[0], 1.0f);
  b.Object().SetActive(false);
  EXPECT_EQ(mixer().SourceCount(), 1u);
  auto out = Render(10);
  EXPECT_FLOAT_EQ(out[0], 0.8f);
  EXPECT_EQ(b.TimeSamples(), 10);  // a disabled source does not advance
  world.Destroy(a.Object());
  EXPECT_EQ(mixer().SourceCount(), 0u);
}

}  // namespace
