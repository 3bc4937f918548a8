// A record, frame by frame, of the song time the road shows against the song time the player
// hears, with the figures that say how well the two agree. Filled by a SyncProbe on the level's
// driver; `velmora --autoplay --sync-report FILE` writes it out.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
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
  };

  void Record(int64_t frame, double wallSeconds, double roadSongSeconds, double heardSongSeconds);
  const std::vector<Sample>& Samples() const { return samples_; }

  SyncFigures Figures(double tolerance = 0.005) const;
  // One line per frame: frame, wall seconds, road song seconds, heard song seconds, road - heard.
  bool Write(const std::filesystem::path& path, std::string* error) const;
  // "frames N, |road - heard| mean .. ms, p99 .. ms, max .. ms, ...".
  static std::string Describe(const SyncFigures& figures);

 private:
  std::vector<Sample> samples_;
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
