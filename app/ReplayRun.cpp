/*
 * Sets up a run either to play a kept replay or to record itself, and settles the outcome at the
 * end. Load comes first, since it changes the options the game is then built from; the constructor
 * then makes a player or a recorder, not both. BeforeFrame moves that object and the ad presenter
 * on and refreshes result_, which Finish compares with the recorded result or writes into the new
 * replay. Files go through writer_, so the frame thread does not wait for the disk during play.
 */
#include "app/ReplayRun.h"

#include <cstdio>
#include <unistd.h>

#include "app/GameContext.h"
#include "game/level/KoreoManager.h"
#include "game/level/UI_Manager.h"
#include "game/progress/Settings.h"
#include "game/progress/SoundSettings.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/replay/ReplayDesk.h"
#include "game/replay/RunResult.h"
#include "game/replay/RunSettings.h"
#include "sdk/ads/AdNetwork.h"

namespace keys = Orvane::Velmora::StoredKeys;
using Orvane::Velmora::Settings;
using Orvane::Velmora::SoundSettings;

namespace {
const Orvane::Velmora::TrackScriptableObject* TrackOf(int song) { return ReplayTrackOf(song); }
}  // namespace

std::optional<Replay> ReplayRun::Load(Options& options, std::string& error) {
  // Nothing to load is no error: `error` stays untouched, and that is how main tells this case
  // from a file that could not be read.
  if (!options.replay) return std::nullopt;
  auto replay = ReadReplayFile(*options.replay, error);
  if (!replay) return std::nullopt;
  options.song = replay->songId;
  options.colorSet = replay->colorSet;
  options.audioOffsetMs = replay->audioOffsetMs;
  // The process ID keeps two replays running at the same time out of each other's folder. A folder
  // left by an earlier process with the same ID is removed, so the replay starts without old
  // preferences.
  const auto folder = std::filesystem::temp_directory_path() / ("velmora-replay-" + std::to_string(getpid()));
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  options.prefs = (folder / "prefs.json").string();
  return replay;
}

// Deletes the whole parent folder, so it must only be given the path that Load made, not a
// preferences file of the player's.
void ReplayRun::RemoveOwnPreferences(const std::filesystem::path& prefs) {
  std::error_code ignored;
  std::filesystem::remove_all(prefs.parent_path(), ignored);
}

ReplayRun::ReplayRun(GameContext& game, const Options& options, std::optional<Replay> replay, int song, int colorSet)
    : game_(game), options_(options) {
  engine::World& world = game.World();
  if (replay) {
    // The preferences are seeded before the replay is moved into the player; after that it can
    // only be read through Played().
    for (const auto& [key, value] : replay->prefs) game.Prefs().SetInt(key, value);
    game.Prefs().SetInt(keys::VisualOffsetMs, replay->visualOffsetMs);
    player_ = std::make_unique<ReplayPlayer>(world, std::move(*replay));
    PresentAds(ReplayAdPresenter::Playing(world, player_->Played().videos));
    return;
  }
  // An offset from the command line counts before the stored one, so the replay records the offset
  // this run was given.
  Replay settings = ReplaySettingsForRun(game.Prefs(), song, colorSet,
                                         options.audioOffsetMs.value_or(SoundSettings::AudioOffsetMs()));
  // Read before the run, while the track still has the old record. The chart is kept with it, so
  // the best replay is filed under the chart the score was compared on.
  if (const auto* track = TrackOf(song)) {
    bestBefore_ = track->GetHighScore();
    bestChart_ = track->ChosenChart;
  }
  recorder_ = std::make_unique<ReplayRecorder>(world, std::move(settings));
  const auto* ads = world.FindService<sdk::AdNetwork>();
  PresentAds(ReplayAdPresenter::Recording(world, recorder_->Videos(), ads ? ads->Presenter() : nullptr));
}

void ReplayRun::PresentAds(ReplayAdPresenter presenter) {
  // Moved to the heap first, because the ad network is handed this object's address and keeps it
  // between frames.
  ads_ = std::make_unique<ReplayAdPresenter>(std::move(presenter));
  StandInFrontOfTheBackendsAds();
}

void ReplayRun::StandInFrontOfTheBackendsAds() {
  // A window's backend puts its own presenter in place when it starts running frames.
  auto* ads = game_.World().FindService<sdk::AdNetwork>();
  // When ads_ is already in place it must not be wrapped again, or it would become its own inner
  // presenter.
  if (!ads || !ads_ || ads->Presenter() == ads_.get()) return;
  backendAds_ = ads->Presenter();
  ads_->SetInner(backendAds_);
  ads->SetPresenter(ads_.get());
}

// Must run before ads_ is destroyed, or the ad network would be left pointing at a presenter that
// is gone.
ReplayRun::~ReplayRun() {
  // The backend may have taken its presenter back already; otherwise it gets it back now.
  if (auto* ads = game_.World().FindService<sdk::AdNetwork>(); ads && ads->Presenter() == ads_.get())
    ads->SetPresenter(backendAds_);
}

std::optional<std::string> ReplayRun::CheckSong(const Replay& replay, const std::string& file) {
  const auto* track = TrackOf(replay.songId);
  if (!track)
    return file + ": recorded on song " + std::to_string(replay.songId) + " (\"" + replay.title +
           "\"), which this game does not have";
  // The ID alone is not enough: the same number can stand for another song in this catalogue, so
  // the title must match too.
  if (track->Title != replay.title)
    return file + ": recorded on \"" + replay.title + "\", but song " + std::to_string(replay.songId) +
           " is \"" + track->Title + "\"";
  return std::nullopt;
}

void ReplayRun::BeforeFrame() {
  // Repeated each frame because the backend can put its own presenter back; the call returns at
  // once when nothing has changed.
  StandInFrontOfTheBackendsAds();
  if (ads_) ads_->BeforeFrame();
  if (player_) player_->BeforeFrame();
  if (recorder_) recorder_->BeforeFrame();
  const KoreoManager* koreo = KoreoManager::instance.Get();
  const UI_Manager* hud = UI_Manager::instance.Get();
  // Without a level, or before it has objects, result_ keeps its last figures, so Finish can still
  // use them once the level is gone.
  if (!koreo || !hud || koreo->allObj == 0) return;
  result_ = RunResult(*koreo, *hud);
  // The run's figures are final once the result screen shows: a new best is kept from there,
  // while the game goes on.
  if (recorder_ && !bestHandled_ && hud->ResultScreenShown()) {
    bestHandled_ = true;
    KeepIfBest();
  }
}

std::optional<std::string> ReplayRun::Refusal() const {
  if (!player_ || !player_->Refusal()) return std::nullopt;
  return *options_.replay + ": " + *player_->Refusal();
}

bool ReplayRun::Finish() {
  if (player_) {
    // Only the failure is returned here; the reason is left to Refusal(), which names the file.
    if (player_->Refusal()) return false;
    const std::string difference = RunResultDifference(result_, player_->Played().result);
    if (difference.empty()) return true;
    std::fprintf(stderr, "velmora: %s: the replay played differently from its run: %s\n", options_.replay->c_str(),
                 difference.c_str());
    return false;
  }
  if (!recorder_) return true;
  // The best run's write is finished and its outcome taken out first, so that the second TakeDone
  // below reports on the --record-replay file alone.
  writer_.WaitUntilIdle();
  for (const auto& done : writer_.TakeDone())  // said, not a failed run
    if (!done.error.empty())
      std::fprintf(stderr, "velmora: %s: the best run's replay could not be kept: %s\n", done.file.c_str(),
                   done.error.c_str());
  if (!options_.recordReplay) return true;
  recorder_->SetResult(result_);
  if (!recorder_->Started()) {
    std::fprintf(stderr, "velmora: %s: no level was played, so no replay was written\n", options_.recordReplay->c_str());
    return false;
  }
  // Written by the replay writer's thread, as everything the game writes: the frames are over, but
  // the thread that ran them does not wait for a disk.
  writer_.Write(*options_.recordReplay, std::make_shared<const Replay>(recorder_->Recorded()));
  writer_.WaitUntilIdle();
  bool written = true;
  for (const auto& done : writer_.TakeDone()) {
    if (done.error.empty()) continue;
    std::fprintf(stderr, "velmora: %s: the replay could not be written: %s\n", options_.recordReplay->c_str(),
                 done.error.c_str());
    written = false;
  }
  return written;
}

void ReplayRun::KeepIfBest() {
  const auto score = result_.find("score");
  // Only a strictly better score is kept: with a best of 120, a run of 120 is dropped and one of
  // 121 is written. With no earlier best, a score of 0 is not kept either.
  if (score == result_.end() || score->second <= 0 || score->second <= bestBefore_) return;
  auto run = std::make_shared<Replay>(recorder_->Recorded());  // a copy for the writer: the recorder goes on
  run->result = result_;
  // The path is worked out before the next line moves `run` away, as it needs the song's ID.
  auto file = ReplayDesk::BestReplayFile(game_.App().dataFolder, run->songId, bestChart_);
  writer_.Write(std::move(file), std::move(run));
}
