#include "game/replay/ReplayDesk.h"

#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/storage/Preferences.h"
#include "game/SceneIndices.h"
#include "game/level/KoreoManager.h"
#include "game/level/PracticeSession.h"
#include "game/level/ReplayWidgets.h"
#include "game/level/UI_Manager.h"
#include "game/progress/Settings.h"
#include "game/progress/SoundSettings.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/replay/ReplayAdPresenter.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/RunResult.h"
#include "game/replay/RunSettings.h"
#include "game/replay/SavedReplayName.h"
#include "sdk/ads/AdNetwork.h"

using Orvane::Velmora::Settings;
using Orvane::Velmora::SoundSettings;
namespace keys = Orvane::Velmora::StoredKeys;

ReplayDesk::ReplayDesk(engine::World& world) : world_(world) {}

// The world's services go together with it: nothing of the world is touched here. A sandbox left
// open is only memory, and the file already holds the player's values. The writer finishes the
// files asked for.
ReplayDesk::~ReplayDesk() = default;

void ReplayDesk::SetDataFolder(std::filesystem::path folder, std::function<void()> written) {
  dataFolder_ = std::move(folder);
  writer_.SetWrittenHook(std::move(written));
}

std::filesystem::path ReplayDesk::BestReplayFile(const std::filesystem::path& dataFolder, int song, size_t chart) {
  // A song's other charts have bests of their own: a hard chart's best must not replace the song's.
  const std::string chartPart = chart == 0 ? "" : ".chart-" + std::to_string(chart);
  return dataFolder / "Replays" / ("song-" + std::to_string(song) + chartPart + ".best.json");
}

void ReplayDesk::BeforeFrame() {
  KoreoManager* koreo = KoreoManager::instance.Get();
  if (koreo && koreo != level_.Get()) {
    // A new level: whatever ran in the one before ends with it.
    if (recorder_) recorder_.reset();
    if (player_) EndWatching(false);
    TakeAdsBack();
    level_ = KoreoManager::instance;
    if (watchAsked_)
      StartWatching();
    else if (!PracticeSession::Active())  // a practice loop is no run to keep or watch
      StartRecording();
    WireWidgets();
  } else if (!koreo && level_.Get() == nullptr && (recorder_ || player_)) {
    // The level is gone (the menu): a run without a result screen is not kept.
    recorder_.reset();
    if (player_) EndWatching(false);
    TakeAdsBack();
  }
  UpdateWidgets();
  if (ads_) ads_->BeforeFrame();
  if (player_) {
    engine::Input& input = world_.input();
    if (input.KeyDown(engine::Key::Escape)) {
      EndWatching(true);
      return;
    }
    input.ReleaseKeys();  // the player's own keys would take the watched run another way
    player_->BeforeFrame();
    const UI_Manager* hud = UI_Manager::instance.Get();
    if (player_->Refusal() || (hud && hud->ResultScreenShown())) EndWatching(false);
    return;
  }
  if (!recorder_) return;
  recorder_->BeforeFrame();
  if (++framesRecorded_ > Replay::kMaxFrames || recorder_->Recorded().inputs.size() > Replay::kMaxEntries) {
    engine::Log::Warning("Replays: this run is longer than a replay keeps; it is not recorded");
    recorder_.reset();
    TakeAdsBack();
    return;
  }
  if (const UI_Manager* hud = UI_Manager::instance.Get(); hud && hud->ResultScreenShown()) FinishRecording();
}

void ReplayDesk::StartRecording() {
  const int song = Settings::GetTargetTrackID();
  const Replay settings =
      ReplaySettingsForRun(world_.Prefs(), song, Settings::GetTargetBallID(), SoundSettings::AudioOffsetMs());
  const auto* track = ReplayTrackOf(song);
  bestBefore_ = track ? track->GetHighScore() : 0;
  bestChart_ = track ? track->ChosenChart : 0;
  recorder_ = std::make_unique<ReplayRecorder>(world_, settings);
  framesRecorded_ = 0;
  const auto* network = world_.FindService<sdk::AdNetwork>();
  PresentAds(std::make_unique<ReplayAdPresenter>(ReplayAdPresenter::Recording(
                 world_, recorder_->Videos(), network ? network->Presenter() : nullptr)),
             recorder_->FrameBase());
}

void ReplayDesk::FinishRecording() {
  const KoreoManager* koreo = level_.Get();
  const UI_Manager* hud = UI_Manager::instance.Get();
  if (!koreo || !hud || !recorder_->Started()) {
    recorder_.reset();
    TakeAdsBack();
    return;
  }
  recorder_->SetResult(RunResult(*koreo, *hud));
  auto run = std::make_shared<const Replay>(recorder_->Take());
  recorder_.reset();
  TakeAdsBack();
  lastRun_ = run;
  lastRunSavedAs_.reset();
  const auto score = run->result.find("score");
  if (!dataFolder_.empty() && score != run->result.end() && score->second > 0 && score->second > bestBefore_)
    writer_.Write(BestReplayFile(dataFolder_, run->songId, bestChart_), run);
}

bool ReplayDesk::WatchLastRun() {
  if (!lastRun_ || Watching()) return false;
  // The watched run plays on the values it began with, and what it writes is thrown away.
  engine::Preferences& prefs = world_.Prefs();
  prefs.BeginSandbox();
  std::vector<std::string> kept = {std::string(keys::First), std::string(keys::Immortal), std::string(keys::AlPerf)};
  if (const auto* track = ReplayTrackOf(lastRun_->songId))
    for (std::string_view prefix : {keys::HighScorePrefix, keys::StarsPrefix}) kept.push_back(track->RecordKey(prefix));
  // A value the run began without is absent while it is watched, as it was then.
  for (const std::string& key : kept)
    if (!lastRun_->prefs.count(key)) prefs.DeleteKey(key);
  for (const auto& [key, value] : lastRun_->prefs) prefs.SetInt(key, value);
  prefs.SetInt(keys::VisualOffsetMs, lastRun_->visualOffsetMs);
  Settings::SetTargetTrackID(lastRun_->songId);
  Settings::SetTargetBallID(lastRun_->colorSet);
  watchAsked_ = true;
  world_.LoadScene(kLevelSceneIndex);
  return true;
}

void ReplayDesk::StartWatching() {
  watchAsked_ = false;
  player_ = std::make_unique<ReplayPlayer>(world_, *lastRun_);
  world_.SetFrameSecondsSource([this]() -> std::optional<double> {
    return player_ ? player_->NextFrameSeconds() : std::nullopt;
  });
  PresentAds(std::make_unique<ReplayAdPresenter>(ReplayAdPresenter::Playing(world_, player_->Played().videos)),
             player_->FrameBase());
}

void ReplayDesk::EndWatching(bool leave) {
  if (player_ && !leave) {
    if (player_->Refusal()) {
      engine::Log::Warning("Replays: " + *player_->Refusal());
    } else if (const KoreoManager* koreo = level_.Get(); koreo && UI_Manager::instance) {
      const std::string difference = RunResultDifference(RunResult(*koreo, *UI_Manager::instance.Get()), player_->Played().result);
      if (!difference.empty()) engine::Log::Warning("Replays: the watched run played differently: " + difference);
    }
  }
  player_.reset();
  watchAsked_ = false;
  world_.SetFrameSecondsSource(nullptr);
  TakeAdsBack();
  world_.Prefs().EndSandbox();
  if (leave) {
    world_.Prefs().SetInt(keys::Splash, 1);  // as the HUD's menu button: no splash on the way back
    world_.LoadScene(kMenuSceneIndex);
  }
}

std::optional<std::filesystem::path> ReplayDesk::SaveLastRun() {
  if (!lastRun_ || dataFolder_.empty()) return std::nullopt;
  if (lastRunSavedAs_) return lastRunSavedAs_;
  lastRunSavedAs_ = SavedReplayFile(dataFolder_, lastRun_->title, std::time(nullptr));
  writer_.Write(*lastRunSavedAs_, lastRun_);
  return lastRunSavedAs_;
}

void ReplayDesk::WireWidgets() {
  ReplayWidgets* widgets = world_.FindComponent<ReplayWidgets>();
  widgets_ = widgets ? engine::Ref<ReplayWidgets>(*widgets) : engine::Ref<ReplayWidgets>();
  if (!widgets) return;
  // The desk outlives the scene, and the buttons go with it: plain listeners are enough.
  // Shown only where runs are recorded: a level started from the command line has none of these.
  if (auto* watch = widgets->watchButton.Get()) {
    watch->onClick.AddListener([this] { WatchLastRun(); });
    watch->Object().SetActive(true);
  }
  if (auto* save = widgets->saveButton.Get()) {
    save->onClick.AddListener([this] { SaveFromButton(); });
    save->Object().SetActive(true);
  }
  if (auto* banner = widgets->watchingBanner.Get()) banner->SetActive(player_ != nullptr);
}

void ReplayDesk::UpdateWidgets() {
  ReplayWidgets* widgets = widgets_.Get();
  for (const auto& done : writer_.TakeDone()) {
    if (done.error.empty()) continue;
    if (widgets && widgets->saveNote && lastRunSavedAs_ && done.file == *lastRunSavedAs_)
      widgets->saveNote->text = "could not save " + done.file.filename().string() + ": " + done.error;
    else
      engine::Log::Warning("Replays: " + done.file.string() + ": the replay could not be written: " + done.error);
  }
  if (!widgets) return;
  if (auto* banner = widgets->watchingBanner.Get(); banner && banner->ActiveSelf() != (player_ != nullptr))
    banner->SetActive(player_ != nullptr);
  // The buttons take the run once it has been handed over (the frame after the screen shows).
  const bool haveRun = lastRun_ && !Watching() && !recorder_;
  for (const auto& ref : {widgets->watchButton, widgets->saveButton})
    if (engine::ui::Button* button = ref.Get()) button->interactable = haveRun;
}

void ReplayDesk::SaveFromButton() {
  ReplayWidgets* widgets = widgets_.Get();
  const auto file = SaveLastRun();
  if (!widgets || !widgets->saveNote) return;
  std::string text = "this run cannot be saved: the game has no data folder";
  if (file) {
    text = widgets->savedFormat;
    if (const size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, file->string());
  }
  widgets->saveNote->text = text;
  widgets->saveNote->Object().SetActive(true);
}

void ReplayDesk::PresentAds(std::unique_ptr<ReplayAdPresenter> presenter, int64_t frameBase) {
  auto* network = world_.FindService<sdk::AdNetwork>();
  if (!network) return;
  ads_ = std::move(presenter);
  ads_->SetFrameBase(frameBase);
  backendAds_ = network->Presenter();
  network->SetPresenter(ads_.get());
}

void ReplayDesk::TakeAdsBack() {
  // The backend may have put its own presenter back already (a window closing).
  if (auto* network = world_.FindService<sdk::AdNetwork>(); network && ads_ && network->Presenter() == ads_.get())
    network->SetPresenter(backendAds_);
  ads_.reset();
  backendAds_ = nullptr;
}
