// Both ways a run ends by a miss, on the real level scene with a demo song: a chip met with the
// wrong colour, and a spin zone left unspun. The game's own code opens the second chance and
// brings the result screen 6.5 s of game time after the miss's frame, within one frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/level/KoreoManager.h"
#include "game/level/SpinField.h"
#include "game/level/UI_Manager.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/scenes/LevelScene.h"
#include "support/TempGame.h"

namespace {

constexpr double kFrame = 1.0 / 60;

bool DemoSongsBuilt() {
  return std::filesystem::exists(std::filesystem::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light/chart.json");
}

enum class MissKind { WrongChip, UnspunZone };
// Names the case in test names and messages.
void PrintTo(MissKind kind, std::ostream* os) { *os << (kind == MissKind::WrongChip ? "WrongChip" : "UnspunZone"); }

// The game as the binary sets it up, with the tutorial done so that the first tap starts the level.
class MissOnTheRealLevel : public ::testing::TestWithParam<MissKind> {
 protected:
  MissOnTheRealLevel() {
    temp.game.Prefs().SetInt(Orvane::Velmora::StoredKeys::First, 1);
    Orvane::Velmora::Settings::SetTargetTrackID(0);
  }

  void Frame() {
    world.Service<engine::AudioMixer>().AdvanceSeconds(kFrame);
    world.Frame(kFrame);
  }

  // The road object nearest the catcher is a spin zone.
  static bool ZoneInFront(const KoreoManager& koreo) {
    if (koreo.allObjectsOnRoad.empty()) return false;
    const engine::Transform& front = koreo.allObjectsOnRoad.front()->transform();
    for (int i = 0; i < front.ChildCount(); ++i)
      if (front.GetChild(i).Object().GetComponent<SpinField>()) return true;
    return false;
  }

  engine::LogCapture log;
  testing_support::TempGame temp;
  engine::World& world = temp.game.World();
};

TEST_P(MissOnTheRealLevel, TheResultScreenComesSixAndAHalfSecondsAfterTheMiss) {
  if (!DemoSongsBuilt()) GTEST_SKIP() << "the demo songs are made by the build (target velmora_songs)";
  const MissKind kind = GetParam();
  world.LoadScene(kLevelSceneIndex);
  AutoplayOptions options;
  if (kind == MissKind::WrongChip) options.missAt = 6;
  AutoplayDriver driver(world, options);
  Frame();
  engine::Ref<KoreoManager> koreo = KoreoManager::instance;
  engine::Ref<UI_Manager> hud = UI_Manager::instance;
  ASSERT_TRUE(koreo && hud);

  // Play until the miss. For the zone, the player stops touching once a zone is next.
  bool driving = true;
  for (int frame = 0; frame < 60 * 300 && !koreo->death; ++frame) {
    if (kind == MissKind::UnspunZone && driving && ZoneInFront(*koreo)) {
      driving = false;
      world.input().SetPointer(false, {540, 700});
    }
    if (driving) driver.BeforeFrame();
    Frame();
  }
  ASSERT_TRUE(koreo->death) << "the run never ended by a miss";
  EXPECT_EQ(koreo->hasSpin, kind == MissKind::UnspunZone);
  const double missedAt = world.time().time;
  ASSERT_TRUE(hud->haveSecondChance) << "enough objects passed for the second chance";
  EXPECT_TRUE(hud->secondChancePanel->ActiveSelf());
  EXPECT_FALSE(hud->ResultScreenShown());

  // Nobody continues: the result screen comes once, 6.5 s after the miss's frame.
  for (int frame = 0; frame < 60 * 10 && !hud->ResultScreenShown(); ++frame) Frame();
  ASSERT_TRUE(hud->ResultScreenShown()) << "no result screen within 10 s of the miss";
  EXPECT_EQ(hud->ResultScreenCount(), 1);
  EXPECT_NEAR(hud->ResultScreenTime() - missedAt, 6.5, kFrame + 1e-6);
  EXPECT_FALSE(hud->secondChancePanel->ActiveSelf());
  for (const std::string& error : log.Texts(engine::LogChannel::Error)) ADD_FAILURE() << "error logged: " << error;
}

INSTANTIATE_TEST_SUITE_P(Kinds, MissOnTheRealLevel, ::testing::Values(MissKind::WrongChip, MissKind::UnspunZone));

}  // namespace
