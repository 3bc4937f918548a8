// The road's own time: seconds of travel since the first tap, less what continues took back. It
// runs on frame time; while the music plays it follows the music the player hears (an
// engine::FollowClock), keeping the relation the level was laid out with: road seconds = heard
// song seconds + offset (startMusicDelay at the start, whatever a continue left after it).
//
// A frame's travel is planned once and handed out in pieces: up to each physics step's moment in
// the frame, then the rest, so a trigger test never sees more than one step's travel at once,
// however long the frame was.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/FollowClock.h"

class RoadClock {
 public:
  // Plans this frame's travel; later calls in the same frame keep the first plan.
  void BeginFrame(int64_t frame, double frameSeconds, std::optional<double> heardSongSeconds);
  // Road seconds due by `offset` seconds into the frame that were not handed out yet.
  double TakeUntil(double offset);
  // What is left of the frame's plan.
  double TakeRest();

  // The road moved by `seconds` outside the plan (a continue takes the road back).
  void Shift(double seconds) { roadSeconds_ += seconds; }
  // From now on road seconds follow heard song seconds + `offset`. With `holdUntilHeard` the road
  // stands until the music is heard (a resume from standstill); without, it runs on frame time
  // until then (the music joins a moving road).
  void Follow(double offset, bool holdUntilHeard);
  // Back to frame time (the music stopped or paused).
  void StopFollowing() { following_ = false; }

  double RoadSeconds() const { return roadSeconds_; }
  bool Following() const { return following_; }
  double Offset() const { return offset_; }
  // The song time the road shows now (road seconds - offset), while following.
  std::optional<double> RoadSongSeconds() const {
    if (!following_) return std::nullopt;
    return roadSeconds_ - offset_;
  }

 private:
  engine::FollowClock clock_;
  double roadSeconds_ = 0;
  double offset_ = 0;
  bool following_ = false;
  bool holdUntilHeard_ = false;
  int64_t frame_ = -1;
  double frameSeconds_ = 0;
  double planned_ = 0;
  double handedOut_ = 0;
};
