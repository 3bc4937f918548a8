// The whole level with every demo song, played by the autoplay driver through the player's input
// at the game's frame rate, as the headless build runs it: from the first tap to the end of the
// road with no miss, every chip caught and every spin zone taken. The score must equal the one
// worked out from the chart alone, and the gold 2 per road line.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catcher/ExpectedScore.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/catcher/CatcherController.h"
#include "game/catcher/CatcherPart.h"
#include "game/level/Chip.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/EffectManager.h"
#include "game/level/KoreoManager.h"
#include "game/level/UI_Manager.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/scenes/LevelScene.h"
#include "game/services/BridgeSetup.h"
#include "game/services/TavrelManager.h"
#include "music/Song.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdPresenter.h"
#include "services/ServicesTestKit.h"
#include "storage/TempFolder.h"
#include "support/GameWorld.h"

using catcher_test::ExpectedScore;
using catcher_test::Met;
using Orvane::Velmora::ProgressStore;
using Orvane::Velmora::Settings;
namespace Keys = Orvane::Velmora::StoredKeys;

namespace {

constexpr double kFrameSeconds = 1.0 / 60;  // the game's frame rate in the headless build
constexpr int kPlainEvery = 4;              // every fourth chip off the middle: both kinds of catch

struct ChartFigures {
  std::vector<Met> run;  // in road order
  int chips = 0, roadLines = 0, spinZones = 0;
};

// What the chart promises, from its events alone: payloads 0 and 1 are chips, 2 a road line, 10
// and 11 a spin zone (a spin, then the zone's own road line), anything else scenery.
ChartFigures FromChart(const music::EventTrack& track) {
  ChartFigures f;
  for (const music::Event& e : track.Events()) {
    switch (e.payload) {
      case 0:
      case 1:
        f.run.push_back((f.chips + 1) % kPlainEvery == 0 ? Met::Plain : Met::Perfect);
        ++f.chips;
        break;
      case 2:
        f.run.push_back(Met::RoadLine);
        ++f.roadLines;
        break;
      case 10:
      case 11:
        f.run.insert(f.run.end(), {Met::SpinStart, Met::RoadLine});
        ++f.spinZones;
        ++f.roadLines;
        break;
      default:
        break;
    }
  }
  return f;
}

}  // namespace

class AutoplayDemoSong : public ::testing::TestWithParam<int> {
 protected:
  AutoplayDemoSong() {
    testing_support::WireGameWorld(world, prefs, resources, data / "user");
    world.RegisterScene(kLevelSceneIndex, BuildLevelScene);
    prefs.SetInt(Keys::First, 1);  // the tutorial was done: the first tap starts the level
  }
  ~AutoplayDemoSong() override {
    world.Quit();
    ProgressStore::Unbind();
  }

  struct Outcome {
    int frames = 0;
    int deaths = 0;
  };
  // Frames until the first miss, or until the result screen has had time to come up after the
  // end of the road.
  // `frameSeconds` gives each frame's time by its index (the game's steady rate by default); the
  // mixer renders that much sound, as a device would play it while the frame took that long.
  Outcome PlayUntilTheEndOrAMiss(AutoplayDriver& driver, engine::AudioMixer& mixer,
                                 const engine::Ref<KoreoManager>& koreo, int maxFrames,
                                 const std::function<double(int)>& frameSeconds = {}) {
    Outcome out;
    int afterEnd = -1;
    const int settleFrames = frameSeconds ? static_cast<int>(2.5 / frameSeconds(1)) : 150;
    for (; out.frames < maxFrames; ++out.frames) {
      const double dt = frameSeconds ? frameSeconds(out.frames) : kFrameSeconds;
      driver.BeforeFrame();
      mixer.AdvanceSeconds(dt);
      world.Frame(dt);
      if (!koreo) break;
      if (koreo->death) {
        ++out.deaths;
        break;
      }
      if (afterEnd < 0 && driver.RoadCleared()) afterEnd = out.frames;
      if (afterEnd >= 0 && out.frames - afterEnd > settleFrames) break;
    }
    return out;
  }

  engine::LogCapture log;
  testing_support::TempFolder data;
  engine::Preferences prefs{data / "prefs.json"};
  engine::Resources resources{{VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS}};
  engine::World world;
};

TEST_P(AutoplayDemoSong, PlaysToTheEndOfTheRoadWithEveryChipAndZone) {
  const int song = GetParam();
  Settings::SetTargetTrackID(song);
  const int goldBefore = Settings::GetGold();
  world.LoadScene(kLevelSceneIndex);
  engine::Ref<KoreoManager> koreo = KoreoManager::instance;
  engine::Ref<UI_Manager> hud = UI_Manager::instance;
  ASSERT_TRUE(koreo && hud && EffectManager::instance) << "the level scene did not build";
  const StagesSettings& stage = EffectManager::instance->stages.at(static_cast<size_t>(song));
  ASSERT_TRUE(stage.koreo);
  const ChartFigures chart = FromChart(stage.koreo->Track(stage.eventID));
  ASSERT_GT(chart.chips, 0);

  AutoplayOptions options;
  options.plainEvery = kPlainEvery;
  AutoplayDriver driver(world, options);
  engine::AudioMixer& mixer = world.Service<engine::AudioMixer>();
  // The song's length plus the road's lead-in, with room to spare.
  const int maxFrames = static_cast<int>((stage.koreo->LengthSamples() / double(stage.koreo->SampleRate()) + 30) / kFrameSeconds);
  const auto [frames, deaths] = PlayUntilTheEndOrAMiss(driver, mixer, koreo, maxFrames);
  ASSERT_TRUE(koreo) << "the level scene went away at frame " << frames;

  EXPECT_EQ(deaths, 0) << "missed at frame " << frames << " after " << driver.ChipsMet() << " chips, hasSpin "
                       << koreo->hasSpin;
  EXPECT_TRUE(driver.RoadCleared()) << koreo->allObjectsOnRoad.size() << " objects left on the road";
  EXPECT_EQ(driver.TotalChips(), chart.chips);
  EXPECT_EQ(driver.ChipsMet(), chart.chips);
  EXPECT_EQ(driver.SpinsStarted(), chart.spinZones);
  EXPECT_EQ(driver.Taps(), 1);
  EXPECT_EQ(koreo->scores, ExpectedScore(chart.run));
  EXPECT_EQ(koreo->currentMoney, 2 * chart.roadLines);
  EXPECT_EQ(Settings::GetGold(), goldBefore + 2 * chart.roadLines);
  EXPECT_TRUE(hud->ResultScreenShown()) << "the end of the road shows the result screen";
  for (const std::string& error : log.Texts(engine::LogChannel::Error)) ADD_FAILURE() << "error logged: " << error;
}

INSTANTIATE_TEST_SUITE_P(Songs, AutoplayDemoSong, ::testing::Values(0, 1, 2, 3, 4));

// However the frames come, slow, fast or with stalls up to the engine's clamp, every chip is
// judged by the part the ring shows: the road moves up to each physics step before its test and
// follows the music rendered meanwhile. The score is the chart's, as at the steady rate.
struct FramePattern {
  const char* name;
  std::function<double(int)> seconds;
};
const FramePattern kFramePatterns[] = {
    {"30fps", [](int) { return 1.0 / 30; }},
    {"144fps", [](int) { return 1.0 / 144; }},
    {"240fps", [](int) { return 1.0 / 240; }},
    {"a100msFrameEverySecond", [](int i) { return i % 60 == 59 ? 0.1 : 1.0 / 60; }},
    {"stallsOf200msAnd1s", [](int i) { return i % 240 == 239 ? (i % 960 == 959 ? 1.0 : 0.2) : 1.0 / 60; }},
};

class AutoplayFramePattern : public AutoplayDemoSong {};

TEST_P(AutoplayFramePattern, EveryChipAndZoneOfTheSongIsMetAsAtTheSteadyRate) {
  const FramePattern& pattern = kFramePatterns[GetParam()];
  for (const int song : {0, 2}) {
    Settings::SetTargetTrackID(song);
    world.LoadScene(kLevelSceneIndex);
    engine::Ref<KoreoManager> koreo = KoreoManager::instance;
    ASSERT_TRUE(koreo && EffectManager::instance);
    const StagesSettings& stage = EffectManager::instance->stages.at(static_cast<size_t>(song));
    const ChartFigures chart = FromChart(stage.koreo->Track(stage.eventID));
    AutoplayOptions options;
    options.plainEvery = kPlainEvery;
    AutoplayDriver driver(world, options);
    const double length = stage.koreo->LengthSamples() / double(stage.koreo->SampleRate()) + 30;
    const auto [frames, deaths] = PlayUntilTheEndOrAMiss(driver, world.Service<engine::AudioMixer>(), koreo,
                                                         static_cast<int>(length / pattern.seconds(1)), pattern.seconds);
    ASSERT_TRUE(koreo);
    EXPECT_EQ(deaths, 0) << pattern.name << ", song " << song << ": missed at frame " << frames << " after "
                         << driver.ChipsMet() << " chips";
    EXPECT_EQ(driver.ChipsMet(), chart.chips) << pattern.name << ", song " << song;
    EXPECT_EQ(driver.SpinsStarted(), chart.spinZones) << pattern.name << ", song " << song;
    EXPECT_EQ(koreo->scores, ExpectedScore(chart.run)) << pattern.name << ", song " << song;
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, AutoplayFramePattern, ::testing::Range(0, static_cast<int>(std::size(kFramePatterns))),
                         [](const ::testing::TestParamInfo<int>& info) { return kFramePatterns[info.param].name; });

// The driver puts its finger down relative to the screen: a window-sized portrait screen and a
// landscape one play as well as a phone-sized one.
TEST_F(AutoplayDemoSong, PlaysOnWindowShapedScreensToo) {
  for (const engine::Vec2 screen : {engine::Vec2{540, 960}, engine::Vec2{1280, 720}}) {
    Settings::SetTargetTrackID(0);
    world.LoadScene(kLevelSceneIndex);
    world.input().SetScreenSize(screen);
    engine::Ref<KoreoManager> koreo = KoreoManager::instance;
    ASSERT_TRUE(koreo) << "the level scene did not build";
    AutoplayDriver driver(world, {});
    const auto [frames, deaths] =
        PlayUntilTheEndOrAMiss(driver, world.Service<engine::AudioMixer>(), koreo, static_cast<int>(150 / kFrameSeconds));
    EXPECT_EQ(deaths, 0) << "screen " << screen.x << "x" << screen.y << ", missed at frame " << frames;
    EXPECT_TRUE(driver.RoadCleared()) << "screen " << screen.x << "x" << screen.y;
  }
}

// A miss and the continue on the HUD's own button, pressed through the pointer: the run goes on
// from three beats back and clears the road; the missed chip scores nothing and ends the streak.
TEST_F(AutoplayDemoSong, AfterAMissTheContinueButtonLetsTheRunFinish) {
  constexpr int kMissAt = 5;
  Settings::SetTargetTrackID(0);
  world.LoadScene(kLevelSceneIndex);
  engine::Ref<KoreoManager> koreo = KoreoManager::instance;
  engine::Ref<UI_Manager> hud = UI_Manager::instance;
  ASSERT_TRUE(koreo && hud && EffectManager::instance);
  const StagesSettings& stage = EffectManager::instance->stages.at(0);
  ChartFigures chart = FromChart(stage.koreo->Track(stage.eventID));
  // Every chip is met in the middle, except the one met with the wrong colour.
  std::vector<Met> run;
  int chip = 0;
  for (Met m : chart.run) {
    if (m == Met::Plain || m == Met::Perfect) m = chip++ == kMissAt ? Met::Miss : Met::Perfect;
    run.push_back(m);
  }

  AutoplayOptions options;
  options.missAt = kMissAt;
  options.pressContinue = true;
  AutoplayDriver driver(world, options);
  engine::AudioMixer& mixer = world.Service<engine::AudioMixer>();
  int deaths = 0;
  bool wasDead = false;
  for (int frame = 0; frame < 60 * 180 && !driver.RoadCleared(); ++frame) {
    driver.BeforeFrame();
    mixer.AdvanceSeconds(kFrameSeconds);
    world.Frame(kFrameSeconds);
    ASSERT_TRUE(koreo);
    deaths += koreo->death && !wasDead;
    if (wasDead && !koreo->death) {
      EXPECT_FALSE(hud->IsInvoking("WinScreen")) << "the continue cancels the result screen";
    }
    wasDead = koreo->death;
  }
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(driver.ContinuesPressed(), 1);
  EXPECT_EQ(driver.Taps(), 2) << "the start, and the tap that resumes";
  EXPECT_FALSE(koreo->death);
  EXPECT_TRUE(driver.RoadCleared());
  EXPECT_EQ(driver.ChipsMet(), chart.chips);
  EXPECT_EQ(koreo->scores, ExpectedScore(run));
  for (const std::string& error : log.Texts(engine::LogChannel::Error)) ADD_FAILURE() << "error logged: " << error;
}

// A pause of the player's in the middle of the song (P, then P again): road and music stand,
// the count-in plays, and both go on together in the same relation; the run still clears.
TEST_F(AutoplayDemoSong, APauseHoldsRoadAndMusicAndResumesThemTogetherAfterTheCountIn) {
  Settings::SetTargetTrackID(0);
  world.LoadScene(kLevelSceneIndex);
  engine::Ref<KoreoManager> koreo = KoreoManager::instance;
  ASSERT_TRUE(koreo);
  AutoplayDriver driver(world, {});
  engine::AudioMixer& mixer = world.Service<engine::AudioMixer>();
  auto frame = [&](std::optional<engine::Key> key = std::nullopt) {
    driver.BeforeFrame();
    if (key) world.input().PressKey(*key);
    mixer.AdvanceSeconds(kFrameSeconds);
    world.Frame(kFrameSeconds);
  };
  for (int i = 0; i < 60 * 20; ++i) frame();
  ASSERT_TRUE(koreo->playing);
  const double leadBefore = *koreo->Clock().RoadSongSeconds() - *koreo->HeardSongSeconds();
  frame(engine::Key::P);
  frame();  // the pause takes hold from the next frame on
  const float road = koreo->chipsParent->Position().z;
  const int music = koreo->audioSource->TimeSamples();
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(koreo->chipsParent->Position().z, road);
  EXPECT_EQ(koreo->audioSource->TimeSamples(), music);
  EXPECT_EQ(world.time().timeScale, 0.0f);
  frame(engine::Key::P);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(koreo->chipsParent->Position().z, road) << "the count-in runs before anything moves";
  EXPECT_TRUE(koreo->counter->ActiveSelf());
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_LT(koreo->chipsParent->Position().z, road);
  const double leadAfter = *koreo->Clock().RoadSongSeconds() - *koreo->HeardSongSeconds();
  EXPECT_NEAR(leadAfter, leadBefore, 0.002) << "no extra travel from the resume";
  const auto [frames, deaths] = PlayUntilTheEndOrAMiss(driver, mixer, koreo, 60 * 150);
  EXPECT_EQ(deaths, 0) << "missed at frame " << frames;
  EXPECT_TRUE(driver.RoadCleared());
}

// A rewarded video paid for a continue holds the level while it is on screen: world time and
// music stand still; the reward and the events come as before, and play goes on after it closes.
TEST_F(AutoplayDemoSong, ARewardedVideoOnScreenHoldsTheLevelUntilItCloses) {
  struct HeldVideo : sdk::AdPresenter {
    ClosedCallback close;
    void Show(float, ClosedCallback onClosed) override { close = std::move(onClosed); }
  } presenter;
  auto* ads = world.FindService<sdk::AdNetwork>();
  ASSERT_TRUE(ads);
  ads->SetPresenter(&presenter);
  Settings::SetTargetTrackID(0);
  world.LoadScene(kLevelSceneIndex);
  prefs.SetInt(Keys::Ad, 1);
  if (auto* bridge = Tavrel::TavrelManager::Instance()) {
    bridge->adsManager->InitializeAds();
    bridge->adsManager->RequestRewardedVideo();
  }
  engine::Ref<KoreoManager> koreo = KoreoManager::instance;
  ASSERT_TRUE(koreo);
  AutoplayOptions options;
  options.missAt = 5;
  options.pressContinue = true;
  AutoplayDriver driver(world, options);
  engine::AudioMixer& mixer = world.Service<engine::AudioMixer>();
  auto frame = [&] {
    driver.BeforeFrame();
    mixer.AdvanceSeconds(kFrameSeconds);
    world.Frame(kFrameSeconds);
  };
  for (int i = 0; i < 60 * 60 && !presenter.close; ++i) frame();
  ASSERT_TRUE(presenter.close) << "the continue showed a video";
  frame();
  const double gameTime = world.time().time;
  const int music = koreo->audioSource->TimeSamples();
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(world.time().time, gameTime) << "world time stands under the video";
  EXPECT_EQ(koreo->audioSource->TimeSamples(), music);
  EXPECT_FALSE(koreo->audioSource->IsPlaying());
  auto close = std::move(presenter.close);
  close(true);
  const auto [frames, deaths] = PlayUntilTheEndOrAMiss(driver, mixer, koreo, 60 * 150);
  EXPECT_EQ(deaths, 0) << "missed again at frame " << frames;
  EXPECT_TRUE(driver.RoadCleared());
  ads->SetPresenter(nullptr);
}

// The level driver paints the ring and lays out the chips before the catcher and its parts start:
// the parts record the colour set's colours and the catcher shows the first chip's colour.
TEST_F(AutoplayDemoSong, TheCatcherStartsAfterTheLevelDriverHasPaintedIt) {
  Settings::SetTargetTrackID(1);
  Settings::SetTargetBallID(1);
  world.LoadScene(kLevelSceneIndex);
  world.Frame(kFrameSeconds);
  CatcherController& catcher = *CatcherController::instance;
  KoreoManager& koreo = *KoreoManager::instance;
  const StyleSettings& style = EffectManager::instance->styles.at(1);
  ASSERT_FALSE(koreo.chips.empty());
  for (int i = 0; i < 8; ++i) {
    const CatcherPart& part = catcher.catcherRotatableTransform->GetChild(i).Object().RequireComponent<CatcherPart>();
    EXPECT_EQ(part.startColor, i % 2 == 0 ? style.firstPartColor : style.secondPartColor) << "part " << i;
  }
  const bool blue = koreo.chips.front()->RequireComponent<Chip>().color == PartColor::blue;
  // (Its alpha eases toward the scene's resting alpha, recorded before the first chip's colour.)
  const engine::Color middle = catcher.catcherMiddle->color, expected = blue ? style.secondMiddleColor : style.firstMiddleColor;
  EXPECT_EQ(middle.r, expected.r);
  EXPECT_EQ(middle.g, expected.g);
  EXPECT_EQ(middle.b, expected.b);
  for (const std::string& error : log.Texts(engine::LogChannel::Error)) ADD_FAILURE() << "error logged: " << error;
}
