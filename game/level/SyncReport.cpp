#include "game/level/SyncReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/core/Spread.h"
#include "engine/core/World.h"
#include "game/level/KoreoManager.h"

void SyncReport::Record(int64_t frame, double wallSeconds, double roadSongSeconds, double heardSongSeconds) {
  samples_.push_back({frame, wallSeconds, roadSongSeconds, heardSongSeconds});
}

SyncFigures SyncReport::Figures(double tolerance) const {
  SyncFigures f;
  f.frames = static_cast<int>(samples_.size());
  if (samples_.empty()) return f;
  std::vector<double> errors;
  errors.reserve(samples_.size());
  double signedSum = 0;
  double leftAt = -1;
  for (const Sample& s : samples_) {
    const double d = s.road - s.heard;
    const double e = std::fabs(d);
    errors.push_back(e);
    signedSum += d;
    if (e > tolerance && leftAt < 0) {
      leftAt = s.wallSeconds;
      ++f.excursions;
    } else if (e <= tolerance && leftAt >= 0) {
      f.longestExcursion = std::max(f.longestExcursion, s.wallSeconds - leftAt);
      leftAt = -1;
    }
  }
  if (leftAt >= 0) f.longestExcursion = std::max(f.longestExcursion, samples_.back().wallSeconds - leftAt);
  f.meanSigned = signedSum / static_cast<double>(errors.size());
  const engine::Spread spread = engine::SpreadOf(std::move(errors));
  f.mean = spread.mean;
  f.p99 = spread.p99;
  f.max = spread.max;
  return f;
}

bool SyncReport::Write(const std::filesystem::path& path, std::string* error) const {
  std::ofstream out(path);
  if (!out) {
    if (error) *error = "cannot write the sync report to " + path.string();
    return false;
  }
  out << "# frame wall_s road_song_s heard_song_s road_minus_heard_ms\n";
  char line[160];
  for (const Sample& s : samples_) {
    std::snprintf(line, sizeof(line), "%lld %.6f %.6f %.6f %.3f\n", static_cast<long long>(s.frame), s.wallSeconds,
                  s.road, s.heard, (s.road - s.heard) * 1000);
    out << line;
  }
  out.flush();
  if (!out) {
    if (error) *error = "writing the sync report to " + path.string() + " failed (disk full?)";
    return false;
  }
  return true;
}

std::string SyncReport::Describe(const SyncFigures& f) {
  char line[300];
  std::snprintf(line, sizeof(line),
                "frames %d, |road - heard| mean %.2f ms, p99 %.2f ms, max %.2f ms; road - heard on average %+.2f ms; "
                "%d excursions beyond 5 ms, the longest %.3f s",
                f.frames, f.mean * 1000, f.p99 * 1000, f.max * 1000, f.meanSigned * 1000, f.excursions,
                f.longestExcursion);
  return line;
}

void SyncProbe::LateUpdate() {
  const KoreoManager* koreo = KoreoManager::instance.Get();
  if (!report || !koreo) return;
  const std::optional<double> road = koreo->Clock().RoadSongSeconds();
  const std::optional<double> heard = koreo->HeardSongSeconds();
  if (!road || !heard || !koreo->playing) return;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  report->Record(GetWorld().time().frameCount, wall, *road, *heard);
}
