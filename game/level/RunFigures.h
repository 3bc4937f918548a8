// What a run teaches beside its score: perfect and plain catches, misses, the longest run of catches
// without a miss, and how early or late each catch came against its chip's moment in the song
// (HitTiming). The level fills it as it judges; the result screen and the stored best read it.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Each catch's offset from its chip's exact time on the song clock, in milliseconds: negative is
// early, positive late.
class HitTiming {
 public:
  void Reserve(size_t catches) { offsetsMs_.reserve(catches); }
  void Add(double offsetMs) { offsetsMs_.push_back(static_cast<float>(offsetMs)); }
  const std::vector<float>& OffsetsMs() const { return offsetsMs_; }
  int Count() const { return static_cast<int>(offsetsMs_.size()); }
  // 0 without catches.
  double MeanMs() const;
  // The standard deviation of the offsets (over all of them, not a sample's estimate).
  double SpreadMs() const;
  // Ten times the spread: the lower, the steadier the timing.
  double UnstableRate() const { return 10.0 * SpreadMs(); }

 private:
  std::vector<float> offsetsMs_;
};

struct RunFigures {
  int perfect = 0;
  int plain = 0;
  int misses = 0;
  int streak = 0;  // catches since the last miss
  int longestStreak = 0;
  HitTiming timing;

  void Caught(bool perfectCatch);
  void Missed();
};

// The hint is given from this many timed catches on, when the mean is at least this far off.
inline constexpr int kCalibrationHintCatches = 8;
inline constexpr double kCalibrationHintMeanMs = 10.0;

// "you catch 23 ms late on average: calibrate?" (or early), when the mean says the player's audio
// offset is off; nothing for a steady or a short run.
std::optional<std::string> CalibrationHint(const HitTiming& timing);
