// A record, frame by frame, of the song time the road shows against the song time the player
// hears, with the figures that say how well the two agree. Filled by a SyncProbe on the level's
// driver; `velmora --autoplay --sync-report FILE` writes it out.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"

struct SyncFigures {
  int frames = 0;
  double mean = 0, p99 = 0, max = 0;  // of |road - heard|, seconds
  double meanSigned = 0;              // road - heard: positive when the picture leads the sound
  int excursions = 0;                 // runs of frames beyond the tolerance
  double longestExcursion = 0;        // seconds from leaving the tolerance to being back within it
};

class SyncReport {
 public:
  struct Sample {
    int64_t frame;
    double wallSeconds, road, heard;
    // Measured once the frame was on screen: how much later than expected it was shown (the
    // heard time above is for the expected moment), and when, on the steady clock. NaN / 0 until
    // then.
    double shownLate = std::numeric_limits<double>::quiet_NaN();
    double shownSteadySeconds = 0;
  };

  void Record(int64_t frame, double wallSeconds, double roadSongSeconds, double heardSongSeconds);
  // The frame `frame` was shown `lateSeconds` after its expected moment, at `shownSteadySeconds`.
  void Shown(int64_t frame, double lateSeconds, double shownSteadySeconds);
  void SetUnderruns(long underruns) { underruns_ = underruns; }
  long Underruns() const { return underruns_; }
  const std::vector<Sample>& Samples() const { return samples_; }

  // `measured`: road against the sound heard when each frame was really shown (frames not known
  // to be shown are left out), rather than at the moment it was expected.
  SyncFigures Figures(double tolerance = 0.005, bool measured = false) const;
  // One line per frame: frame, wall seconds, road song seconds, heard song seconds, road - heard,
  // shown minus expected, steady seconds when shown; a last comment line gives the underruns.
  bool Write(const std::filesystem::path& path, std::string* error) const;
  // "frames N, |road - heard| mean .. ms, p99 .. ms, max .. ms, ...".
  static std::string Describe(const SyncFigures& figures);
  // Both figures and the underruns, for the end of a run.
  std::string Summary() const;

 private:
  std::vector<Sample> samples_;
  long underruns_ = 0;
};

// Records the level driver's road and heard song times after each frame's work, just before the
// picture is drawn. The heard time is the one for the moment the backend expects the frame on
// screen (the desktop aims every heard reading of a frame there), so the difference is what a
// player sees. Attach to any object of the level scene.
class SyncProbe : public engine::ComponentOf<SyncProbe> {
 public:
  SyncReport* report = nullptr;

  void LateUpdate() override;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};
