// The replays of a game played from its menu, in the window and in the browser. Every level the
// menu starts is recorded while it plays; once its result screen shows, the run is kept in memory
// as the last run, and when it beats the song's best score it is also written, by a thread of its
// own, as <data folder>/Replays/song-ID.best.json. The result screen's "Watch replay" plays the
// last run again (the same road, catches and score) and "Save replay" writes it to
// <data folder>/Replays/saved/ (SavedReplayName.h).
//
// A watched run plays on a sandbox of the preferences (engine::Preferences::BeginSandbox), seeded
// with the values the run began with; the sandbox ends when the watched run's result screen shows
// or the player leaves it (Escape), so watching changes no record, star, gold or setting.
//
// Nothing here waits for a disk: files are written by ReplayFileWriter, and a recording is one
// small entry per frame (the frame's time and heard clock) plus the input's changes, dropped past
// Replay's limits (an hour at 240 frames a second).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayFileWriter.h"

namespace engine {
class World;
}
namespace sdk {
class AdPresenter;
}
class KoreoManager;
class ReplayAdPresenter;
class ReplayPlayer;
class ReplayRecorder;
class ReplayWidgets;

class ReplayDesk : public engine::WorldService {
 public:
  explicit ReplayDesk(engine::World& world);
  ~ReplayDesk() override;

  // Where the best and saved replays go. Without it nothing is written (runs are still kept).
  // `written` runs on the writer's thread after each file (a browser copies it to lasting storage).
  void SetDataFolder(std::filesystem::path folder, std::function<void()> written = {});
  // Before every frame, once the frame's input is in place (backend, script, autoplay).
  void BeforeFrame();

  // The run whose result screen showed last; null before the first.
  std::shared_ptr<const Replay> LastRun() const { return lastRun_; }
  // A watch asked for or playing.
  bool Watching() const { return watchAsked_ || player_ != nullptr; }
  // Loads the level again and has it play the last run. False without a last run.
  bool WatchLastRun();
  // Has the last run written to its own file and says which (the same file when it was saved
  // already); nothing without a last run or a data folder.
  std::optional<std::filesystem::path> SaveLastRun();
  // Waits for the files asked for so far (quitting, tests).
  void WaitForWrites() { writer_.WaitUntilIdle(); }

  // `chart`: which of the song's charts (TrackScriptableObject::ChosenChart) the run played.
  static std::filesystem::path BestReplayFile(const std::filesystem::path& dataFolder, int song, size_t chart = 0);

 private:
  void StartRecording();
  void StartWatching();
  void FinishRecording();
  // `leave`: the player left the watched run before its end (back to the menu).
  void EndWatching(bool leave);
  void PresentAds(std::unique_ptr<ReplayAdPresenter> presenter, int64_t frameBase);
  // The result screen's replay widgets: wired once per level, kept up to date while they show.
  void WireWidgets();
  void UpdateWidgets();
  void SaveFromButton();
  void TakeAdsBack();

  engine::World& world_;
  std::filesystem::path dataFolder_;
  engine::Ref<KoreoManager> level_;  // the level being recorded or watched
  std::unique_ptr<ReplayRecorder> recorder_;
  int64_t framesRecorded_ = 0;
  int bestBefore_ = 0;  // the song's best score as the recorded run began
  size_t bestChart_ = 0;  // the chart that score is of
  std::unique_ptr<ReplayPlayer> player_;
  bool watchAsked_ = false;
  std::unique_ptr<ReplayAdPresenter> ads_;
  sdk::AdPresenter* backendAds_ = nullptr;  // the presenter ads_ stands in front of
  std::shared_ptr<const Replay> lastRun_;
  std::optional<std::filesystem::path> lastRunSavedAs_;
  engine::Ref<ReplayWidgets> widgets_;
  ReplayFileWriter writer_;
};
