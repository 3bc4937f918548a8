// What beat tracking hears in a song (aubio's tempo and onset detectors): its tempo and beat
// grid, its onsets with their strength, and its loudness over time.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace music::autochart {

struct Onset {
  double seconds = 0;
  double strength = 0;
};

struct BeatAnalysis {
  double bpm = 0;              // 0 when no steady beat was found
  double firstBeatSeconds = 0; // the grid: beat k sits at firstBeatSeconds + k * 60 / bpm
  int trackedBeats = 0;
  std::vector<Onset> onsets;
  double hopSeconds = 0;
  std::vector<float> loudness;  // RMS per hop, mono
  double Beat(double k) const { return firstBeatSeconds + k * 60.0 / bpm; }
};

// Runs the detectors over audio as it is decoded, a block at a time, so a song of any length is
// analysed in the same small memory (what it keeps grows by a few bytes per 12 ms hop).
class BeatTracker {
 public:
  explicit BeatTracker(int frequency);
  ~BeatTracker();
  BeatTracker(const BeatTracker&) = delete;
  BeatTracker& operator=(const BeatTracker&) = delete;
  // Interleaved frames of `channels` channels, mixed to mono.
  void Feed(std::span<const float> interleaved, int channels);
  // The last partial hop is padded with silence.
  BeatAnalysis Finish();

 private:
  struct Detectors;
  std::unique_ptr<Detectors> detectors_;
};

// Runs the detectors over the whole clip (mixed to mono). Takes about a second per few minutes.
BeatAnalysis Analyse(const engine::AudioClip& clip);

}  // namespace music::autochart
