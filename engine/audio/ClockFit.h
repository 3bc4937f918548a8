// A clock that is read seldom and coarsely (an audio context's "which of my seconds is at the
// speakers now", updated once per audio callback with the callback's own jitter), told at any
// moment of a fine clock (the page's milliseconds) by a straight-line fit of the latest readings.
// Any single reading can be a few milliseconds off; the line through a few seconds of them is
// not, and it moves evenly between readings, so whatever follows it (the road) is not pulled
// about by the callbacks' jitter. The slope is learnt within a narrow band (two clocks of one
// machine differ by parts per million, not percent), and a reading far off the line is a jump
// (a device that restarted, a context that was suspended): the fit starts again from it.
// Pure arithmetic on the times given; tests drive it exactly.
#pragma once

#include <array>
#include <optional>

namespace engine {

class ClockFit {
 public:
  struct Tuning {
    int minReadings = 4;        // fewer: the newest reading carried on at slope 1
    double windowSeconds = 3;   // readings older than this (on the fine clock) are dropped
    double slopeBand = 0.002;   // the learnt slope stays within 1 +- this
    double jumpSeconds = 0.02;  // a reading this far off the line starts the fit again
  };
  static constexpr int kReadings = 256;

  ClockFit() = default;
  explicit ClockFit(Tuning tuning) : tuning_(tuning) {}

  // The coarse clock read `coarse` at fine time `fine` (both seconds). A repeat of the latest
  // reading's fine time is ignored, so a reading may be offered every frame.
  void Add(double fine, double coarse);
  void Clear() { count_ = 0; }
  // The coarse time at fine time `fine`; nothing before the first reading.
  std::optional<double> At(double fine) const;
  int Readings() const { return count_; }

 private:
  struct Reading {
    double fine, coarse;
  };
  struct Line {
    double fine0, coarse0, slope;
  };
  const Reading& Nth(int i) const { return readings_[static_cast<size_t>((first_ + i) % kReadings)]; }
  Line Fit() const;

  Tuning tuning_;
  std::array<Reading, kReadings> readings_{};
  int first_ = 0;
  int count_ = 0;
  Line line_{};  // the fit through the readings held, made at each reading
};

}  // namespace engine
