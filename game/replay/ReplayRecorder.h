// Keeps what the level reads as a Replay: call BeforeFrame before every frame of the run, from the
// first, after whatever fills the input for the coming frame (the backend, the autoplay). Every
// frame's time is kept (runs of equal times as one entry); of the input only the changes: a frame
// whose pointer is where and as it was, with no key down, adds nothing.
#pragma once

#include <optional>

#include "game/replay/MusicClockTap.h"
#include "game/replay/Replay.h"

namespace engine {
class World;
}

class ReplayRecorder {
 public:
  // `settings` carries the song, colour set and offsets the run was started with; the chart's hash,
  // the speed, the frames and the inputs are filled in as the level plays. Frames are counted from
  // the one that comes after this call (a level started from the menu begins late in the world).
  ReplayRecorder(engine::World& world, Replay settings);

  void BeforeFrame();
  // The level has started (its road is laid out) since the recorder was made.
  bool Started() const { return started_; }
  const Replay& Recorded() const { return replay_; }
  // Where the closes of rewarded videos are kept (ReplayAdPresenter).
  std::vector<ReplayVideo>& Videos() { return replay_.videos; }
  int64_t FrameBase() const { return frameBase_; }
  // Hands the recorded run over (the recorder is done with it).
  Replay Take() { return std::move(replay_); }
  // Adds the run's result (score, stars...) for a watched replay to be compared with.
  void SetResult(std::map<std::string, int> result) { replay_.result = std::move(result); }

 private:
  void KeepFrameTime(double seconds);
  // Keeps the first heard position each frame reads, and has the whole frame read that one.
  void TapMusicClock();

  engine::World& world_;
  Replay replay_;
  bool started_ = false;
  bool firstFrame_ = true;
  int64_t frameBase_ = 0;  // the world's count of the run's first frame
  // The run's frame count of the coming (or running) frame.
  int64_t RunFrame() const;
  std::optional<ReplayInput> last_;
  MusicClockTap clock_;
  int64_t heardFrame_ = -1;
  std::optional<double> heardLatched_;
};
