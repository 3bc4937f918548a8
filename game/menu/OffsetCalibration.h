// The arithmetic of the audio calibration: a click track of `beats` clicks, the player's taps
// along with it (in heard seconds of the track, measured without any offset), each matched to
// the nearest click, and the median of tap minus click: how late this machine's sound reaches the
// player (plus the player's own reaction, which taps along a steady beat cancel out).
#pragma once

#include <optional>
#include <vector>

namespace Orvane::Velmora {

class OffsetCalibration {
 public:
  static constexpr int kBeats = 16;
  static constexpr double kLeadSeconds = 1.0;   // silence before the first click
  static constexpr double kBeatSeconds = 0.5;   // 120 beats per minute

  // Where click `beat` sounds in the track, in seconds.
  static double ClickAt(int beat) { return kLeadSeconds + beat * kBeatSeconds; }
  // Seconds of the whole track, the last click's tail included.
  static double TrackSeconds() { return ClickAt(kBeats - 1) + kBeatSeconds; }

  // A tap at `heardSeconds` of the track. Taps more than half a beat from every click, and a
  // second tap on a click already tapped, are ignored.
  void AddTap(double heardSeconds);
  int Taps() const { return static_cast<int>(offsets_.size()); }
  // The median of tap minus click in whole milliseconds, once at least half the clicks were tapped.
  std::optional<int> MedianOffsetMs() const;
  void Reset();

 private:
  std::vector<double> offsets_;
  std::vector<bool> tapped_ = std::vector<bool>(kBeats, false);
};

}  // namespace Orvane::Velmora
