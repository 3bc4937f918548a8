// When to try the preferred device again after it was lost or could not be opened: at once after
// a loss (a restarted server is usually back within a second), then after 0.5, 1, 2 and 4 s, and
// every 4 s from then on. Pure: the caller gives the time, so tests step it exactly.
#pragma once

namespace desktop {

class ReconnectPlan {
 public:
  enum class State { Preferred, Fallback, Nothing };  // Nothing: not even the silent stream opened

  State Current() const { return state_; }
  // The preferred stream plays (opened or reopened).
  void Connected() {
    state_ = State::Preferred;
    failures_ = 0;
  }
  // The preferred stream went away at `now`, or could not be opened at all; `silentOpened` says
  // whether the silent fallback plays meanwhile.
  void Lost(double now, bool silentOpened);
  // An attempt at `now` failed.
  void Failed(double now);
  bool Due(double now) const { return state_ != State::Preferred && now >= nextAttempt_; }
  double NextAttempt() const { return nextAttempt_; }
  int Failures() const { return failures_; }

  static double DelayAfter(int failures);

 private:
  State state_ = State::Preferred;
  int failures_ = 0;
  double nextAttempt_ = 0;
};

}  // namespace desktop
