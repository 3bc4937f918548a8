/*
 * Measures how far the road runs from the music the player hears. Once a frame, SyncProbe first
 * passes on when an earlier frame was shown and the device's underrun count, then records the
 * current frame's road and heard song times. Shown finds the earlier sample by frame number and
 * adds its lateness. Figures reduces the samples to error statistics, which Summary puts into
 * words, while Write saves the raw samples as text.
 */
#include "game/level/SyncReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/audio/AudioDeviceStatus.h"
#include "engine/core/Spread.h"
#include "engine/core/World.h"
#include "engine/render/FrameShown.h"
#include "game/level/KoreoManager.h"

void SyncReport::Record(int64_t frame, double wallSeconds, double roadSongSeconds, double heardSongSeconds) {
  samples_.push_back({frame, wallSeconds, roadSongSeconds, heardSongSeconds});
}

void SyncReport::Shown(int64_t frame, double lateSeconds, double shownSteadySeconds) {
  // Samples come in frame order.
  auto it = std::lower_bound(samples_.begin(), samples_.end(), frame,
                             [](const Sample& s, int64_t f) { return s.frame < f; });
  // Frames that were never recorded, such as those while the song was not playing, have no sample
  // to complete.
  if (it == samples_.end() || it->frame != frame) return;
  it->shownLate = lateSeconds;
  it->shownSteadySeconds = shownSteadySeconds;
}

SyncFigures SyncReport::Figures(double tolerance, bool measured) const {
  SyncFigures f;
  std::vector<double> errors;
  errors.reserve(samples_.size());
  double signedSum = 0;
  // Negative means no excursion is open, so the recorded wall times must not be negative
  // themselves.
  double leftAt = -1;
  double lastWall = 0;
  for (const Sample& s : samples_) {
    // The measured figures leave out frames with no known shown moment. With road 10.030, heard
    // 10.000 and 0.020 late, the error is 30 ms as expected but 10 ms as measured.
    if (measured && std::isnan(s.shownLate)) continue;
    // Shown late, the frame's road meets the sound heard that much later.
    const double d = s.road - s.heard - (measured ? s.shownLate : 0);
    lastWall = s.wallSeconds;
    const double e = std::fabs(d);
    errors.push_back(e);
    signedSum += d;
    // An excursion opens at the first frame beyond the tolerance and closes at the first one back
    // within it. At 5 ms tolerance, errors of 2, 8, 9 and 3 ms at 1.00, 1.02, 1.04 and 1.06 s make
    // one excursion of 0.04 s.
    if (e > tolerance && leftAt < 0) {
      leftAt = s.wallSeconds;
      ++f.excursions;
    } else if (e <= tolerance && leftAt >= 0) {
      f.longestExcursion = std::max(f.longestExcursion, s.wallSeconds - leftAt);
      leftAt = -1;
    }
  }
  f.frames = static_cast<int>(errors.size());
  if (errors.empty()) return f;
  // An excursion still open at the end is measured up to the last counted frame.
  if (leftAt >= 0) f.longestExcursion = std::max(f.longestExcursion, lastWall - leftAt);
  f.meanSigned = signedSum / static_cast<double>(errors.size());
  // The errors are moved away here, so the count and the signed mean have to be taken before.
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
  out << "# frame wall_s road_song_s heard_song_s road_minus_heard_ms shown_late_ms shown_steady_s\n";
  char line[200];
  for (const Sample& s : samples_) {
    std::snprintf(line, sizeof(line), "%lld %.6f %.6f %.6f %.3f %.3f %.6f\n", static_cast<long long>(s.frame),
                  s.wallSeconds, s.road, s.heard, (s.road - s.heard) * 1000,
                  std::isnan(s.shownLate) ? 0.0 : s.shownLate * 1000, s.shownSteadySeconds);
    out << line;
  }
  out << "# underruns " << underruns_ << "\n";
  // Buffered lines may reach the disk only now, so the stream is tested after the flush to catch a
  // late write failure.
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

std::string SyncReport::Summary() const {
  return "expected moment: " + Describe(Figures()) + "; shown moment: " + Describe(Figures(0.005, true)) +
         "; underruns " + std::to_string(underruns_);
}

void SyncProbe::LateUpdate() {
  const KoreoManager* koreo = KoreoManager::instance.Get();
  if (!report || !koreo) return;
  // The backend has told when the frame before this one was shown, and how the device fares.
  if (const auto* shown = GetWorld().FindService<engine::FrameShown>())
    report->Shown(shown->frame, shown->lateSeconds, shown->shownSteadySeconds);
  if (const auto* audio = GetWorld().FindService<engine::AudioDeviceStatus>()) report->SetUnderruns(audio->underruns);
  const std::optional<double> road = koreo->Clock().RoadSongSeconds();
  const std::optional<double> heard = koreo->HeardSongSeconds();
  // The road has a song time only while its clock follows the music, so other frames leave no
  // sample.
  if (!road || !heard || !koreo->playing) return;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  report->Record(GetWorld().time().frameCount, wall, *road, *heard);
}
