// Gives a Replay back to the run, frame by frame: before every frame it writes the recorded pointer
// and keys of that frame, and tells the backend the recorded frame time (NextFrameSeconds). With
// the same frames the world runs the same fixed steps at the same moments, so the level judges
// every contact as it did.
#pragma once

#include <optional>
#include <string>

#include "game/replay/MusicClockTap.h"
#include "game/replay/Replay.h"

namespace engine {
class World;
}

class ReplayPlayer {
 public:
  // Frames are counted from the one that comes after this call, as the recorder counted them.
  ReplayPlayer(engine::World& world, Replay replay);
  int64_t FrameBase() const { return frameBase_; }

  // Call before every frame, after the backend's own input (which it overrides).
  void BeforeFrame();
  // The recorded time of the coming frame (after BeforeFrame); the last one past the end.
  std::optional<double> NextFrameSeconds();
  // Set once the level is built when its chart or speed is not the recorded one; the player then
  // gives no input and asks the world to quit.
  const std::optional<std::string>& Refusal() const { return refusal_; }
  const Replay& Played() const { return replay_; }

 private:
  void CheckLevel();
  // Has the level's music player report the recorded heard positions.
  void TapMusicClock();

  engine::World& world_;
  Replay replay_;
  bool checked_ = false;
  size_t next_ = 0;  // the next input to give
  ReplayInput current_;
  size_t frameRun_ = 0;  // the frame run the coming frame is in, and frames of it already given
  int64_t frameInRun_ = 0;
  std::optional<std::string> refusal_;
  MusicClockTap clock_;
  size_t nextHeard_ = 0;
  int64_t frameBase_ = 0;
};
