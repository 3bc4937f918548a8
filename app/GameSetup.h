// The one way from the command line to the first frame, whichever backend runs the game:
//
//   GameSetup setup(game, options);
//   if (auto bad = setup.Check()) { say *bad; exit 2; }
//   setup.Start(backend);           // first scene loaded, autoplay hooked to the backend
//   backend.RunUntil(game.World(), ...);
//
// Asked for a song or the autoplay, the game goes straight to the level and first does what the
// menu does before it loads a level: store the chosen song and colour set as the targets, store
// the menu's ads switch as "Ad", and start the services (InitializeAds, RequestRewardedVideo,
// RefreshActivation), so the level's rewarded continue works as after the menu. Otherwise the
// menu starts and does all that itself. With --script the menu starts and the script's runner
// drives the backend's input before every frame. A level started straight from the command line
// is recorded as a replay, or given a replay's input with --replay (app/ReplayRun.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "game/replay/Replay.h"

class AutoplayDriver;
class LevelRunTools;
class ReplayRun;
class GameContext;
namespace Orvane::Velmora {
class UiScriptRunner;
}
namespace platform {
class Backend;
}

class GameSetup {
 public:
  // `replay`: a kept run to play instead of the player (ReplayRun::Load has taken its song, colour
  // set and offset into `options`).
  GameSetup(GameContext& game, const Options& options, std::optional<Replay> replay = std::nullopt);
  ~GameSetup();
  GameSetup(const GameSetup&) = delete;
  GameSetup& operator=(const GameSetup&) = delete;

  // The song and colour set this run plays, checked against the catalogue and the level's
  // colour sets; a message naming what is wrong, or nothing.
  std::optional<std::string> Check() const;

  bool StraightToLevel() const { return options_.song.has_value() || options_.autoplay || Practising(); }
  bool Practising() const { return options_.practiceFrom.has_value(); }
  // Straight to the level: the asked-for song, else the stored target; the asked-for colour set,
  // else the stored selection (as the menu would pass it on).
  int Song() const;
  int ColorSet() const;

  // Loads the first scene and, with --autoplay, lets the driver play through `backend`'s input
  // (in a window the same input a player has; the player's own mouse is then overridden). Hands
  // the player's audio offset (stored, or --audio-offset) to the mixer and hooks the level's
  // measuring aids (--sync-report, --debug-sleep) to the frames.
  void Start(platform::Backend& backend);
  // After the run: writes the sync report and prints its figures; false when it could not be written.
  bool Finish();

  // The replay being recorded or played once Start has run (null when neither).
  ReplayRun* Replays() const { return replays_.get(); }
  // Why the replay could not be played (another chart version), naming the file; after the run.
  std::optional<std::string> ReplayRefusal() const;

  // The --script runner once Start has run (null without --script).
  Orvane::Velmora::UiScriptRunner* Script() const { return script_.get(); }
  // The script stopped at a step that could not be done; the world was asked to quit.
  bool ScriptFailed() const { return scriptFailed_; }

 private:
  void DoTheMenusDuties();
  void StartServices();

  GameContext& game_;
  Options options_;
  std::unique_ptr<AutoplayDriver> autoplay_;
  std::unique_ptr<LevelRunTools> tools_;
  std::optional<Replay> replayToPlay_;
  std::unique_ptr<ReplayRun> replays_;
  std::unique_ptr<Orvane::Velmora::UiScriptRunner> script_;
  std::optional<std::string> scriptError_;  // the script could not be read
  bool scriptFailed_ = false;
};
