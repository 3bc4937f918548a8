/*
 * Plans a frame's road travel once, from frame time alone or from the follow clock steered to the
 * heard song, then pays it out in pieces. BeginFrame must come first, since both Take calls draw
 * on its plan.
 */
#include "game/level/RoadClock.h"

#include <algorithm>

void RoadClock::BeginFrame(int64_t frame, double frameSeconds, std::optional<double> heardSongSeconds) {
  if (frame == frame_) return;
  frame_ = frame;
  frameSeconds_ = std::max(frameSeconds, 0.0);
  handedOut_ = 0;
  if (!following_) {
    planned_ = frameSeconds_;
    return;
  }
  if (heardSongSeconds) holdUntilHeard_ = false;
  if (holdUntilHeard_) {
    planned_ = 0;
    return;
  }
  // Shift and frames without following move the road behind the clock's back, so it starts from
  // the road's real position.
  clock_.MoveTo(roadSeconds_);
  std::optional<double> target;
  if (heardSongSeconds) target = *heardSongSeconds + offset_;
  planned_ = clock_.Advance(frameSeconds_, target);
}

double RoadClock::TakeUntil(double offset) {
  const double share = frameSeconds_ > 0 ? std::clamp(offset / frameSeconds_, 0.0, 1.0) : 1.0;
  // With 0.03 s planned over a 0.03 s frame, offset 0.01 pays 0.01 and the rest pays 0.02.
  const double due = std::max(planned_ * share - handedOut_, 0.0);
  handedOut_ += due;
  roadSeconds_ += due;
  return due;
}

double RoadClock::TakeRest() { return TakeUntil(frameSeconds_); }

void RoadClock::Follow(double offset, bool holdUntilHeard) {
  offset_ = offset;
  following_ = true;
  holdUntilHeard_ = holdUntilHeard;
}
