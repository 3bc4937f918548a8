// Replays on the command line: `--record-replay FILE` keeps the run that is played straight from
// the command line (by the autoplay or the player), `--replay FILE` plays a kept run again. A
// watched replay plays on preferences of its own (a temporary file seeded from the replay and
// removed afterwards), so it changes no stored record, star or setting of the player's. Every
// level played straight from the command line is recorded; a run that beats the song's best is
// kept as <data folder>/Replays/song-<ID>.best.json, by a thread of its own once the result
// screen shows.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayAdPresenter.h"
#include "game/replay/ReplayFileWriter.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"

class GameContext;

class ReplayRun {
 public:
  // Reads the --replay file, if any, and takes its song, colour set and audio offset into
  // `options`, and points its preferences at a temporary file. Nothing when it cannot be read
  // (`error` then says why, naming the file).
  static std::optional<Replay> Load(Options& options, std::string& error);
  // Removes the temporary preferences Load pointed `options` at, with their folder.
  static void RemoveOwnPreferences(const std::filesystem::path& prefs);

  // For the run that GameSetup starts: records when --record-replay is given, plays when a replay
  // was loaded. `song` and `colorSet` are what the run plays.
  ReplayRun(GameContext& game, const Options& options, std::optional<Replay> replay, int song, int colorSet);
  ~ReplayRun();

  // The replay's song is in the catalogue under its ID and title; otherwise a message naming the file.
  static std::optional<std::string> CheckSong(const Replay& replay, const std::string& file);
  // After the frame's input is in place (backend, autoplay).
  void BeforeFrame();
  // The recorded time of the coming frame while a replay plays (the headless backend's frame clock).
  std::optional<double> NextFrameSeconds() { return player_ ? player_->NextFrameSeconds() : std::nullopt; }
  bool Playing() const { return player_ != nullptr; }
  bool Recording() const { return recorder_ != nullptr; }
  // Why the replay could not be played on this level (another chart version), naming the file.
  std::optional<std::string> Refusal() const;

  // Once the level is over: keeps a new best's replay, writes the recorded replay; for a watched replay, says on stderr what
  // it reached differently from the recorded run. False when either failed.
  bool Finish();

 private:
  GameContext& game_;
  Options options_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<ReplayPlayer> player_;
  std::unique_ptr<ReplayAdPresenter> ads_;
  sdk::AdPresenter* backendAds_ = nullptr;  // the presenter ads_ stands in front of

  void PresentAds(ReplayAdPresenter presenter);
  void StandInFrontOfTheBackendsAds();
  std::map<std::string, int> result_;
  int bestBefore_ = 0;  // the song's best score before the run
  size_t bestChart_ = 0;  // the chart that score is of
  bool bestHandled_ = false;
  ReplayFileWriter writer_;  // the best run's file and --record-replay's

  void KeepIfBest();
};
