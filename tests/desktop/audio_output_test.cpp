/*
 * Checks how AudioOutput draws sound from the mixer in its different modes: by frame time, by
 * topping up a queue, and from the device's own thread. Playing sets up a world with one sounding
 * source, whose position in its clip tells how many sample frames were rendered. The tests that
 * open a device set SDL's driver variable first and run on its dummy driver, so they need no sound
 * hardware.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/desktop/AudioOutput.h"
#include "support/ScopedEnv.h"

namespace {

using testing_support::ScopedEnv;

// A world with one source playing a long silent clip, so its position shows what was rendered.
struct Playing {
  engine::World world;
  engine::AudioSource* source = nullptr;
  Playing() {
    source = &world.CreateObject("Music").AddComponent<engine::AudioSource>();
    // Four seconds of stereo at 44100 Hz, longer than the roughly one second that the longest test
    // here plays.
    source->SetClip(std::make_shared<engine::AudioClip>("silence", 2, 44100, std::vector<float>(44100 * 2 * 4, 0.0f)));
    world.Frame(0);  // wakes the source, which joins the mixer
    source->Play();
  }
  engine::AudioMixer& Mixer() { return world.Service<engine::AudioMixer>(); }
};

TEST(AudioOutput, TopUpBringsTheQueueToItsTarget) {
  struct Case {
    int queued, target, capacity, expected;
  };
  // The answer is the target less what is queued, kept between zero and the room left: 2646 - 2000
  // = 646, 3000 queued needs nothing, and room for 1000 limits an empty queue to 1000.
  for (const Case& c : {Case{0, 2646, 8192, 2646}, Case{2000, 2646, 8192, 646}, Case{3000, 2646, 8192, 0},
                        Case{0, 2646, 1000, 1000}})
    EXPECT_EQ(desktop::AudioOutput::FramesToTopUp(c.queued, c.target, c.capacity), c.expected)
        << c.queued << " queued, target " << c.target << ", room " << c.capacity;
}

TEST(AudioOutput, WithoutADeviceTheMixFollowsFrameTime) {
  Playing p;
  desktop::AudioOutput output;  // never opened
  output.Pump(p.Mixer(), 0.5);
  // Half a second at 44100 Hz.
  EXPECT_EQ(p.source->TimeSamples(), 22050);
}

TEST(AudioOutput, KeepsAShortQueueOnTheDummyDevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Playing p;
  desktop::AudioOutput output;
  std::string report;
  if (!output.Open(&report)) GTEST_SKIP() << report;
  EXPECT_EQ(output.DriverName(), "dummy");
  output.Pump(p.Mixer(), 1.0 / 60);
  EXPECT_EQ(p.source->TimeSamples(), output.TargetFrames()) << "an empty queue is filled to about 60 ms at once";
  // 60 ms at 44100 Hz is 2646 frames, with one allowed for rounding.
  EXPECT_NEAR(output.TargetFrames(), 2646, 1);
  output.Pump(p.Mixer(), 1.0 / 60);
  // The device may take from the queue between the pumps, so the second one can render a little
  // more; only upper bounds hold here.
  EXPECT_LE(output.QueuedFrames(), output.TargetFrames());
  EXPECT_LE(p.source->TimeSamples(), output.TargetFrames() + 4096) << "the queue never grows past its target";
}

TEST(AudioOutput, FollowingFrameTimeRendersExactlyEachFramesShare) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Playing p;
  desktop::AudioOutputOptions options;
  options.followFrameTime = true;
  desktop::AudioOutput output(options);
  std::string report;
  if (!output.Open(&report)) GTEST_SKIP() << report;
  for (int i = 0; i < 3; ++i) output.Pump(p.Mixer(), 1.0 / 60);
  // A frame of 1/60 s is 735 sample frames, rendered whatever the queue holds, where topping up
  // would have filled it to the target at once.
  EXPECT_EQ(p.source->TimeSamples(), 3 * 735);
}

TEST(AudioOutput, AnUnusableDriverFallsBackToDummyWithOneLogLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::LogCapture log;
  desktop::AudioOutput output;
  std::string report;
  // Asserted and not skipped, because opening in spite of the bad driver name is what this test is
  // about.
  ASSERT_TRUE(output.Open(&report)) << report;
  EXPECT_EQ(output.DriverName(), "dummy");
  ASSERT_EQ(log.Count(engine::LogChannel::Warning), 1);
  EXPECT_TRUE(log.Contains("no-such-driver"));
  EXPECT_TRUE(log.Contains("'dummy'"));
}

// The game's mode: the device's own thread renders the mix; the frame thread only beats.
TEST(AudioOutput, OnTheDeviceThreadTheMixRunsWithoutPumpsAndHoldsWhenTheFrameThreadStops) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Playing p;
  desktop::AudioOutput output({.deviceThread = true});
  std::string report;
  if (!output.Open(&report)) GTEST_SKIP() << report;
  ASSERT_TRUE(output.DeviceThread());
  // Pumps about every 10 ms, often enough that the output does not take the frame thread for
  // stalled.
  auto beatFor = [&](double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      output.Pump(p.Mixer(), 1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  beatFor(0.3);
  const int played = p.source->TimeSamples();
  // Asks for 0.1 s of sound out of 0.3 s of beating, which leaves room for a slow start of the
  // device.
  EXPECT_GT(played, 44100 / 10) << "the device pulls the mix by itself";
  const std::optional<double> heard = p.source->HeardTimeSamples();
  ASSERT_TRUE(heard.has_value());
  EXPECT_LE(*heard, played) << "what is heard is behind what was rendered";
  // The sound heard may trail the rendered position by less than 0.1 s, or 4410 frames.
  EXPECT_GT(*heard, played - 44100 * 0.1);

  // The frame thread goes quiet for longer than the stall limit: the music is held.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Taken after 300 ms of silence and compared 200 ms later: equal positions show that the hold
  // had already begun.
  const int held = p.source->TimeSamples();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(p.source->TimeSamples(), held);
  EXPECT_TRUE(output.Stats().holding);
  EXPECT_EQ(output.Stats().stalls, 1);
  EXPECT_LT(held - played, 44100 * 0.25) << "held within about the stall limit and a block";
  beatFor(0.2);
  EXPECT_GT(p.source->TimeSamples(), held) << "and it plays on with the frames";
  EXPECT_FALSE(output.Stats().holding);
  // The device thread renders from the mixer in p's world, so the output is detached while that
  // world is still alive.
  output.Detach();
}

}  // namespace

