#include "app/GameSetup.h"

#include <cstdio>
#include <limits>

#include "app/GameContext.h"
#include "app/LevelRunTools.h"
#include "app/ReplayRun.h"
#include "engine/storage/JsonFields.h"
#include "game/progress/ProfileHold.h"
#include "game/scenes/ProfileWaitPanel.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/level/PracticeSession.h"
#include "game/progress/Settings.h"
#include "game/replay/ReplayDesk.h"
#include "game/progress/SoundSettings.h"
#include "game/progress/StoredKeys.h"
#include "game/scenes/AudioDeviceNotice.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuScene.h"
#include "game/services/AdsHandler.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/TavrelManager.h"
#include "game/uiscript/UiScriptRunner.h"
#include "platform/Backend.h"

using Orvane::Velmora::Settings;
namespace keys = Orvane::Velmora::StoredKeys;

GameSetup::GameSetup(GameContext& game, const Options& options, std::optional<Replay> replay)
    : game_(game), options_(options), replayToPlay_(std::move(replay)) {
  if (!options_.script) return;
  std::string error;
  if (auto script = Orvane::Velmora::LoadUiScript(*options_.script, error))
    script_ = std::make_unique<Orvane::Velmora::UiScriptRunner>(game_.World(), std::move(*script));
  else
    scriptError_ = error;
}

GameSetup::~GameSetup() = default;

int GameSetup::Song() const { return options_.song.value_or(Settings::GetTargetTrackID()); }

int GameSetup::ColorSet() const { return options_.colorSet.value_or(game_.Prefs().GetInt(keys::Selected, 0)); }

std::optional<std::string> GameSetup::Check() const {
  if (scriptError_) return scriptError_;
  if (replayToPlay_ && options_.replay)
    if (auto bad = ReplayRun::CheckSong(*replayToPlay_, *options_.replay)) return bad;
  // The menu checks only what was asked for; the level needs a song and colour set that exist.
  if (options_.song || StraightToLevel())
    if (auto error = game_.CheckSong(Song())) return error;
  if (options_.colorSet || StraightToLevel())
    if (auto error = game_.CheckColorSet(ColorSet())) return error;
  if (Practising()) {
    if (auto missing = PracticeSession::Unavailable()) return *missing;
    std::string why;
    // The song's own length clamps the section once the level has loaded it.
    if (!PracticeSection::Make(*options_.practiceFrom, *options_.practiceTo, options_.practiceSpeed * 100,
                               std::numeric_limits<double>::infinity(), &why))
      return why;
  }
  return std::nullopt;
}

void GameSetup::Start(platform::Backend& backend) {
  engine::World& world = game_.World();
  Orvane::Velmora::SoundSettings::ApplyAudioOffset(world, options_.audioOffsetMs ? &*options_.audioOffsetMs : nullptr);
  BuildAudioDeviceNotice(world);
  if (const auto* hold = world.FindService<Orvane::Velmora::ProfileHold>(); hold && hold->Offered())
    Orvane::Velmora::BuildProfileWaitPanel(world);
  Orvane::Velmora::SoundSettings::ApplyMasterVolume(world);
  tools_ = std::make_unique<LevelRunTools>(options_);
  backend.SetBeforeFrame([this, &world] { tools_->BeforeFrame(world); });
  if (!StraightToLevel()) {
    world.LoadScene(kMenuSceneIndex);
    // The levels the menu starts are recorded, after whatever drives the input has given it.
    auto& desk = world.Service<ReplayDesk>();
    desk.SetDataFolder(game_.App().dataFolder, game_.SavedHook());
    backend.SetBeforeFrame([this, &world, &desk] {
      tools_->BeforeFrame(world);
      if (script_ && !script_->Finished()) {
        script_->BeforeFrame();
        // A step that cannot be done ends the run; the caller reports it.
        if (script_->Failed()) {
          scriptFailed_ = true;
          world.RequestQuit();
        }
      }
      desk.BeforeFrame();
    });
    return;
  }
  // Practice holds every change from here on, the menu's own duties included: prefs.json stays
  // exactly as it was.
  if (Practising())
    PracticeSession::Begin(*PracticeSection::Make(*options_.practiceFrom, *options_.practiceTo, options_.practiceSpeed * 100,
                                                  std::numeric_limits<double>::infinity()));
  DoTheMenusDuties();
  world.LoadScene(kLevelSceneIndex);
  // The services bridge comes with the first scene, so the services start once it is loaded.
  StartServices();
  // A practice run is no run of the song: it is neither recorded nor kept as the best.
  if (!Practising()) replays_ = std::make_unique<ReplayRun>(game_, options_, std::move(replayToPlay_), Song(), ColorSet());
  replayToPlay_.reset();
  backend.SetBeforeFrame([this, &world] {
    tools_->BeforeFrame(world);
    if (replays_) replays_->BeforeFrame();
  });
  if (options_.autoplay) {
    AutoplayOptions autoplayOptions;
    if (options_.missAt) autoplayOptions.missAt = *options_.missAt - 1;  // the command line counts from 1
    autoplayOptions.pressContinue = options_.pressContinue;
    if (options_.pauseAt) autoplayOptions.pauseAtChip = *options_.pauseAt;
    autoplay_ = std::make_unique<AutoplayDriver>(world, autoplayOptions);
    // In a window the player may leave for the menu; the driver only plays levels.
    backend.SetBeforeFrame([this, &world] {
      tools_->BeforeFrame(world);
      if (world.ActiveScene() == kLevelSceneIndex) autoplay_->BeforeFrame();
      if (replays_) replays_->BeforeFrame();  // records what the autoplay gave the level
    });
  }
}

bool GameSetup::Finish() {
  const bool tools = !tools_ || tools_->Finish();
  const bool replays = !replays_ || replays_->Finish();
  return tools && replays;
}

std::optional<std::string> GameSetup::ReplayRefusal() const {
  return replays_ ? replays_->Refusal() : std::nullopt;
}

void GameSetup::DoTheMenusDuties() {
  Settings::SetTargetTrackID(Song());
  Settings::SetTargetBallID(ColorSet());
  bool haveAd = true;
  if (auto asset = game_.Resources().Load(kMenuAsset)) {
    const auto json = engine::ParseJson(asset->text, asset->file.string());
    haveAd = ReadHaveAd(engine::JsonFields(json, asset->file.string()));
  }
  game_.Prefs().SetInt(keys::Ad, haveAd ? 1 : 0);
}

void GameSetup::StartServices() {
  if (auto* bridge = Tavrel::TavrelManager::Instance()) {
    bridge->LoadRewardedVideo();
    bridge->analyticsManager->RefreshActivation();
  }
}
