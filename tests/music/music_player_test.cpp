#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "music/EventDispatcher.h"
#include "music/MusicPlayer.h"

namespace {

struct Listener : engine::ComponentOf<Listener> {
  std::vector<int> heard;
};

// A silent song of `frames` samples at 44100 Hz, 120 BPM, with a "Beat" track on every 1000th
// sample from 1000 and an "Fx" track at 2500 and 7500.
music::SongHandle TestSong(int frames = 20000) {
  auto clip = std::make_shared<engine::AudioClip>("silence", 1, 44100, std::vector<float>(static_cast<size_t>(frames), 0.0f));
  std::vector<music::Event> beats;
  for (int s = 1000; s < frames; s += 1000) beats.push_back({s, s, s / 1000, true});
  std::vector<music::EventTrack> tracks;
  tracks.emplace_back("Beat", beats);
  tracks.emplace_back("Fx", std::vector<music::Event>{{2500, 2500, 0, false}, {7500, 7500, 0, false}});
  return std::make_shared<music::Song>("Test", "test", clip, music::TempoMap(44100, {{0, 120}}), std::move(tracks));
}

class MusicPlayerPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& object = world.CreateObject("music");
    source = &object.AddComponent<engine::AudioSource>();
    player = &object.AddComponent<music::MusicPlayer>();
    listener = &world.CreateObject("listener").AddComponent<Listener>();
    world.FlushAwake();
    player->RegisterForEvents("Beat", *listener, [this](const music::Event& e) { listener->heard.push_back(e.startSample); });
  }
  // The mixer plays `frames`, then a frame runs (the player's update reads the new position).
  void Tick(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    world.Service<engine::AudioMixer>().Render(out.data(), frames);
    world.Frame(1.0 / 60);
  }
  std::vector<int> Heard() { return std::exchange(listener->heard, {}); }

  engine::World world;
  engine::AudioSource* source = nullptr;
  music::MusicPlayer* player = nullptr;
  Listener* listener = nullptr;
};

TEST_F(MusicPlayerPlayback, EveryPassedEventFiresOnceInTimelineOrder) {
  player->Load(TestSong(), 0, true);
  Tick(999);
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(player->SampleTime(), 999);
  Tick(1);  // exactly at 1000: (999, 1000] holds it
  EXPECT_EQ(Heard(), (std::vector<int>{1000}));
  Tick(2500);
  EXPECT_EQ(Heard(), (std::vector<int>{2000, 3000}));
  EXPECT_EQ(player->SampleTime(), 3500);
  // Played to its end: every remaining event, and the position stays at the end.
  for (int i = 0; i < 30; ++i) Tick(1000);
  EXPECT_EQ(Heard().size(), 16u);  // 4000 .. 19000
  EXPECT_EQ(player->SampleTime(), 20000);
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(MusicPlayerPlayback, LoadWithoutPlayWaitsAndAnEventAtTheStartSampleFiresOnce) {
  player->Load(TestSong(), 3000, false);
  Tick(5000);
  EXPECT_EQ(player->SampleTime(), 3000);
  EXPECT_TRUE(Heard().empty());
  player->Play();
  Tick(1500);
  EXPECT_EQ(Heard(), (std::vector<int>{3000, 4000}));
  Tick(500);
  EXPECT_EQ(Heard(), (std::vector<int>{5000}));
}

TEST_F(MusicPlayerPlayback, PauseFiresNothingAndResumingLosesAndRepeatsNothing) {
  player->Load(TestSong(), 0, true);
  Tick(2500);
  player->Pause();
  for (int i = 0; i < 10; ++i) Tick(700);
  EXPECT_EQ(player->SampleTime(), 2500);
  EXPECT_EQ(Heard(), (std::vector<int>{1000, 2000}));
  player->Play();
  Tick(1000);
  EXPECT_EQ(Heard(), (std::vector<int>{3000}));
  EXPECT_EQ(player->SampleTime(), 3500);
}

TEST_F(MusicPlayerPlayback, SeekSkipsWhatLiesBetweenAndReplaysWhatComesAfterTheTarget) {
  player->Load(TestSong(), 0, true);
  Tick(1500);
  EXPECT_EQ(Heard(), (std::vector<int>{1000}));
  player->Seek(8200);  // forward: 2000..8000 are skipped
  EXPECT_EQ(player->SampleTime(), 8200);
  Tick(1000);
  EXPECT_EQ(Heard(), (std::vector<int>{9000}));
  player->Seek(6000);  // backward, onto an event: it and the ones after fire again
  Tick(1500);
  EXPECT_EQ(Heard(), (std::vector<int>{6000, 7000}));
  player->Seek(-500);  // clamped to the start
  EXPECT_EQ(player->SampleTime(), 0);
  player->Seek(1 << 30);  // clamped to the end
  EXPECT_EQ(player->SampleTime(), 20000);
}

// The level's miss and continue: the pitch sinks to 0 and the level pauses the source itself,
// the player seeks three beats back while paused, and Play resumes from there.
TEST_F(MusicPlayerPlayback, ContinueAfterTheLevelPausedTheSourceDirectly) {
  player->Load(TestSong(), 0, false);
  player->Play();
  Tick(5200);
  Heard();
  source->pitch = 0.5f;
  Tick(1000);  // half speed: 500 samples
  EXPECT_EQ(player->SampleTime(), 5700);
  source->pitch = 0;
  source->Pause();
  source->pitch = 1;  // the level resets the pitch of a stopped source
  Tick(1000);
  EXPECT_EQ(player->SampleTime(), 5700);
  EXPECT_EQ(Heard(), (std::vector<int>{}));
  player->Seek(player->SampleTime() - 3 * 1000);
  Tick(1000);
  EXPECT_EQ(player->SampleTime(), 2700) << "no playback before Play";
  player->Play();
  Tick(1400);
  EXPECT_EQ(player->SampleTime(), 4100);
  EXPECT_EQ(Heard(), (std::vector<int>{3000, 4000}));
}

TEST_F(MusicPlayerPlayback, ASeekInsideACallbackEndsThatDispatch) {
  std::vector<int> fx;
  auto& other = world.CreateObject("other").AddComponent<Listener>();
  player->RegisterForEvents("Fx", other, [&](const music::Event& e) {
    fx.push_back(e.startSample);
    if (e.startSample == 2500) player->Seek(500);
  });
  player->Load(TestSong(), 0, true);
  Tick(4000);  // Beat 1000..4000 are dispatched first (registered first), then Fx 2500 seeks back
  EXPECT_EQ(Heard(), (std::vector<int>{1000, 2000, 3000, 4000}));
  EXPECT_EQ(fx, (std::vector<int>{2500}));
  EXPECT_EQ(player->SampleTime(), 500);
  Tick(600);
  EXPECT_EQ(Heard(), (std::vector<int>{1000}));
}

TEST_F(MusicPlayerPlayback, RegistrationsEndWithTheirOwnerOrWhenUnregistered) {
  auto& dispatcher = world.Service<music::EventDispatcher>();
  auto& temporary = world.CreateObject("temporary").AddComponent<Listener>();
  int calls = 0;
  player->RegisterForEvents("Beat", temporary, [&](const music::Event&) { ++calls; });
  EXPECT_EQ(dispatcher.Count(), 2u);
  player->Load(TestSong(), 0, true);
  Tick(1000);
  EXPECT_EQ(calls, 1);
  world.Destroy(temporary.Object());
  Tick(1000);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(dispatcher.Count(), 1u);
  player->UnregisterForEvents("Beat", *listener);
  Tick(1000);
  EXPECT_EQ(Heard(), (std::vector<int>{1000, 2000}));
  EXPECT_FALSE(dispatcher.HasListeners("Beat"));
}

TEST_F(MusicPlayerPlayback, ALoopingSourceFiresTheEndOfTheSongAndThenItsStart) {
  player->Load(TestSong(), 0, true);
  source->loop = true;
  Tick(18500);
  Heard();
  Tick(3000);  // 18500 -> 20000 -> 1500
  EXPECT_EQ(Heard(), (std::vector<int>{19000, 1000}));
  EXPECT_EQ(player->SampleTime(), 1500);
}

TEST_F(MusicPlayerPlayback, TempoQueriesNeedASong) {
  EXPECT_THROW(player->SamplesPerBeat(0), std::logic_error);
  EXPECT_THROW(player->Play(), std::logic_error);
  player->Load(TestSong(), 0, false);
  EXPECT_DOUBLE_EQ(player->SamplesPerBeat(0), 22050.0);
  EXPECT_DOUBLE_EQ(player->Bpm(0), 120.0);
  EXPECT_EQ(&player->Source(), source);
}

}  // namespace
