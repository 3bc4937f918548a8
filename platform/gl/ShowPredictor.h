// When a frame's picture will be shown, told from the frames before it: the median of the last
// few frames' start-to-shown times, bounded. The road and the heard position a frame is drawn
// with are aimed at that moment, not at the frame's start, so a frame whose work takes 20 to 40 ms
// before its picture goes out still shows the road where the sound is when the player sees it.
// Pure arithmetic on times given by the caller, so tests drive it exactly.
//
// "Shown" is when the swap returns: without vsync the picture goes out then; with vsync the swap
// waits for the refresh. What a display adds after that is the player's visual offset.
#pragma once

#include <array>
#include <vector>

namespace desktop {

struct ShowFigures {
  long frames = 0;
  double mean = 0, p99 = 0, max = 0;  // |shown - expected|, seconds
};

class ShowPredictor {
 public:
  static constexpr int kHistory = 15;
  explicit ShowPredictor(double maxLeadSeconds = 0.05) : maxLead_(maxLeadSeconds) {}

  // Seconds from a frame's start to when it is expected to be shown.
  double Lead() const;
  // The frame that started at `start` (and was aimed at start + Lead() then) was shown at `shown`.
  void Shown(double start, double expectedLead, double shown);
  // How far the expected moments were from the real ones, over every frame so far.
  ShowFigures Figures() const;
  double LastError() const { return lastError_; }

 private:
  double maxLead_;
  std::array<double, kHistory> leads_{};
  int count_ = 0;
  std::vector<float> errors_;  // |shown - expected| per frame, for the figures
  double lastError_ = 0;
};

}  // namespace desktop
