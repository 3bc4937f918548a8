// A recording made by `synccheck record`, read back: its sound as mono samples, and when each of
// its frames was played by the sink whose monitor it recorded.
#pragma once

#include <string>
#include <vector>

namespace synccheck {

class Recording {
 public:
  static constexpr int kRate = 44100;

  // Reads PREFIX.raw and PREFIX.times; false with `error` naming the file and what is wrong.
  bool Load(const std::string& prefix, std::string* error);

  const std::vector<float>& Mono() const { return mono_; }
  // Steady seconds at which frame `frame` was captured from the monitor (the sink rendered it),
  // and, with `played`, when the sink played it.
  //
  // Each timing row puts its frame's playing moment at its capture moment plus the sink's latency
  // (read in the same reply); single rows jitter by the blocks the sink renders in, so the
  // moment is a straight line fitted through the rows within half a second.
  double TimeOf(double frame, bool played) const;
  // The frame captured at steady time `seconds` (the inverse of TimeOf without `played`).
  double FrameAt(double seconds) const;

 private:
  struct Row {
    double frame, steady, sinkLatency;
  };
  std::vector<float> mono_;
  std::vector<Row> rows_;
};

// Mean, 99th percentile and max of |values|, and the mean of the values as they are.
struct Figures {
  size_t count = 0;
  double meanSigned = 0, mean = 0, p99 = 0, max = 0;
};
Figures FiguresOf(std::vector<double> values);

}  // namespace synccheck
