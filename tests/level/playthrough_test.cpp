// Whole demo songs played on the real level scene by the autoplay driver: every road object must
// leave the road by a game path, every spin zone pass when spun, and nothing go wrong on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioMixer.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/scenes/LevelScene.h"
#include "level/LevelRig.h"

namespace {

// One song's chart stands in for the whole generated set here. Both tests skip without it, so a
// checkout that never built the songs does not fail.
bool DemoSongsBuilt() {
  return std::filesystem::exists(std::filesystem::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light/chart.json");
}

struct Outcome {
  bool cleared = false, died = false;
  int zones = 0, spins = 0, chips = 0, chipsMet = 0, scores = 0, errors = 0;
  double worstTimingSeconds = 0;  // between a chip's moment in the music and its catch
  std::string firstError;
};

// Plays one song in a world of its own and only gathers numbers. It makes no checks, so the caller
// can name the song in each failure message.
Outcome PlaySong(int song) {
  testing_support::TempFolder data;
  engine::Preferences prefs(data / "prefs.json");
  engine::Resources resources({VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS});
  Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
  prefs.SetInt("First", 1);  // the tutorial is done
  Outcome out;
  {
    // The world sits in an inner block so that it is gone before the store is unbound and before
    // the preferences and resources it points to are destroyed.
    engine::World world;
    world.SetPreferences(&prefs);
    world.SetResources(&resources);
    world.RegisterScene(kLevelSceneIndex, BuildLevelScene);
    Orvane::Velmora::Settings::SetTargetTrackID(song);
    // Capturing starts before the scene loads, so errors logged while the level is set up count as
    // well.
    engine::LogCapture log;
    world.LoadScene(kLevelSceneIndex);
    KoreoManager* koreo = nullptr;
    AutoplayDriver driver(world, {});
    std::vector<int> chipSamples;
    size_t chipsLeft = 0;
    const double dt = 1.0 / 60.0;
    // 60 * 60 * 5 is 18000 frames, five minutes of play. A run that gets stuck ends here with
    // objects left and reports cleared as false.
    for (int frame = 0; frame < 60 * 60 * 5; ++frame) {
      // The driver sets its input first, then the music moves on by dt, then the frame runs, so
      // the frame sees both the new input and the new music position.
      driver.BeforeFrame();
      world.Service<engine::AudioMixer>().AdvanceSeconds(dt);
      world.Frame(dt);
      // The manager is fetched once, after the first frame, and the chart's events and the
      // starting chip count are read then. Payloads 10 and 11 count as zones, 0 and 1 as chips.
      if (!koreo) {
        koreo = KoreoManager::instance.Get();
        for (const auto& e : koreo->rawEvents) {
          out.zones += e.payload == 10 || e.payload == 11;
          if (e.payload == 0 || e.payload == 1) chipSamples.push_back(e.startSample);
        }
        chipsLeft = koreo->chips.size();
      }
      // Chips leave in timeline order; the one taken now is the next one of the song.
      for (; chipsLeft > koreo->chips.size(); --chipsLeft) {
        // chipsLeft still holds the count before the catch. With 10 chips and 9 remaining, the
        // index is 10 - 10 = 0, the first chip; if two leave in one frame, the loop visits 0 and
        // then 1.
        const int sample = chipSamples[chipSamples.size() - chipsLeft];
        // Negative when the chip was taken early, hence the absolute value below. At 44100 Hz a
        // gap of 441 samples is 0.01 s.
        const double late = static_cast<double>(koreo->musicPlayer->SampleTime() - sample) / koreo->koreo->SampleRate();
        out.worstTimingSeconds = std::max(out.worstTimingSeconds, std::abs(late));
      }
      out.died |= koreo->death;
      if (koreo->allObjectsOnRoad.empty() || out.died) break;
    }
    out.cleared = koreo && koreo->allObjectsOnRoad.empty();
    out.spins = driver.SpinsStarted();
    out.chips = driver.TotalChips();
    out.chipsMet = driver.ChipsMet();
    out.scores = koreo ? koreo->scores : 0;
    out.errors = log.Count(engine::LogChannel::Error);
    if (out.errors) out.firstError = log.Texts(engine::LogChannel::Error)[0];
  }
  Orvane::Velmora::ProgressStore::Unbind();
  return out;
}

}  // namespace

// The timing limit follows from two delays: a 0.02 s contact step plus one frame of 1/60 s is
// about 0.037 s, just under the 0.04 allowed.
TEST(Playthrough, EveryDemoSongClearsTheRoadWithEveryZoneSpun) {
  if (!DemoSongsBuilt()) GTEST_SKIP() << "the demo songs are made by the build (target velmora_songs)";
  for (int song = 0; song < 5; ++song) {
    const Outcome o = PlaySong(song);
    EXPECT_EQ(o.errors, 0) << "song " << song << ": " << o.firstError;
    EXPECT_FALSE(o.died) << "song " << song;
    EXPECT_TRUE(o.cleared) << "song " << song << ": objects were left on the road";
    EXPECT_GT(o.zones, 0) << "song " << song;
    EXPECT_EQ(o.spins, o.zones) << "song " << song;
    EXPECT_EQ(o.chipsMet, o.chips) << "song " << song;
    EXPECT_GT(o.scores, o.chips) << "song " << song;
    // Contacts are tested every 0.02 s step and the music position is read once per frame.
    EXPECT_LT(o.worstTimingSeconds, 0.04) << "song " << song << ": chips reach the ring on their beat";
  }
}

// The driver plays up to the first spin zone and is then no longer called, so the zone meets a
// player who never spins.
TEST(Playthrough, AZoneLeftUnspunEndsTheRunAsAMissedSpin) {
  if (!DemoSongsBuilt()) GTEST_SKIP() << "the demo songs are made by the build (target velmora_songs)";
  testing_support::TempFolder data;
  engine::Preferences prefs(data / "prefs.json");
  engine::Resources resources({VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS});
  Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
  prefs.SetInt("First", 1);
  {
    engine::World world;
    world.SetPreferences(&prefs);
    world.SetResources(&resources);
    world.RegisterScene(kLevelSceneIndex, BuildLevelScene);
    Orvane::Velmora::Settings::SetTargetTrackID(0);
    world.LoadScene(kLevelSceneIndex);
    AutoplayDriver driver(world, {});
    const double dt = 1.0 / 60.0;
    // Leaves the driver out, so the caller decides for each frame whether anyone is playing.
    auto frame = [&] {
      world.Service<engine::AudioMixer>().AdvanceSeconds(dt);
      world.Frame(dt);
    };
    frame();
    KoreoManager& koreo = *KoreoManager::instance;
    // A zone is known by the SpinField on the last child of the nearest road object. The empty
    // check must come first, because front() on an empty list is undefined.
    auto zoneInFront = [&] {
      return !koreo.allObjectsOnRoad.empty() &&
             koreo.allObjectsOnRoad.front()->transform().GetChild(koreo.allObjectsOnRoad.front()->transform().ChildCount() - 1)
                     .Object()
                     .GetComponent<SpinField>() != nullptr;
    };
    // The condition is tested before the driver acts, so the driver gets no frame in which the
    // zone is already in front.
    for (int i = 0; i < 60 * 300 && !zoneInFront(); ++i) {
      driver.BeforeFrame();
      frame();
    }
    ASSERT_TRUE(zoneInFront()) << "the song has a spin zone";
    ASSERT_FALSE(koreo.death);
    // The reference turns false once the object is destroyed, which a plain pointer could not
    // show.
    engine::Ref<engine::GameObject> zone = koreo.allObjectsOnRoad.front();
    const size_t before = koreo.allObjectsOnRoad.size();
    world.input().SetPointer(false, {540, 700});  // the player does nothing in the zone
    for (int i = 0; i < 60 * 20 && !koreo.death; ++i) frame();
    EXPECT_TRUE(koreo.death);
    EXPECT_TRUE(koreo.hasSpin);
    EXPECT_FALSE(koreo.playing);
    EXPECT_EQ(koreo.allObjectsOnRoad.size(), before - 1) << "the zone left the road with the run";
    frame();
    EXPECT_FALSE(zone);
  }
  Orvane::Velmora::ProgressStore::Unbind();
}
