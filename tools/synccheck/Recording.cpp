/*
 * Loads a recording's samples and timing rows, then converts between frame numbers and
 * steady-clock seconds. Load must succeed first: it leaves at least two rows sorted by frame,
 * which the binary searches and neighbour lookups in TimeOf and FrameAt rely on. FiguresOf stands
 * apart and condenses a list of values into summary figures.
 */
#include "tools/synccheck/Recording.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace synccheck {

bool Recording::Load(const std::string& prefix, std::string* error) {
  std::ifstream audio(prefix + ".raw", std::ios::binary);
  if (!audio) {
    *error = prefix + ".raw: cannot be read";
    return false;
  }
  std::vector<float> stereo;
  // One pair is one frame, so an index into mono_ is a frame number; an incomplete pair at the end
  // fails the read and is dropped.
  float pair[2];
  while (audio.read(reinterpret_cast<char*>(pair), sizeof(pair))) mono_.push_back(0.5f * (pair[0] + pair[1]));
  std::ifstream times(prefix + ".times");
  if (!times) {
    *error = prefix + ".times: cannot be read";
    return false;
  }
  std::string line;
  while (std::getline(times, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    Row row{};
    // The fourth column, the source latency, is left unread.
    if (!(in >> row.frame >> row.steady >> row.sinkLatency)) {
      *error = prefix + ".times: a line is not 'frame steady_s sink_latency_us': " + line;
      return false;
    }
    rows_.push_back(row);
  }
  // Rows before the first sink reply take the first latency heard.
  double first = -1;
  for (const Row& r : rows_)
    if (r.sinkLatency >= 0) {
      first = r.sinkLatency;
      break;
    }
  for (Row& r : rows_)
    if (r.sinkLatency < 0) r.sinkLatency = first < 0 ? 0 : first;
  if (rows_.size() < 2) {
    *error = prefix + ".times: fewer than two timing rows (was the recording stopped at once?)";
    return false;
  }
  std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.frame < b.frame; });
  // Rows before the first frame came (the stream starting) say nothing about the sink's rate.
  rows_.erase(rows_.begin(), std::find_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.frame > 0; }));
  // Checked again because the erase may have removed rows, and TimeOf reads two neighbours without
  // checking.
  if (rows_.size() < 2) {
    *error = prefix + ".times: fewer than two timing rows with frames";
    return false;
  }
  return true;
}

double Recording::TimeOf(double frame, bool played) const {
  if (played) {
    const double reach = 0.5 * kRate;
    auto from = std::lower_bound(rows_.begin(), rows_.end(), frame - reach,
                                 [](const Row& r, double f) { return r.frame < f; });
    // Least squares of playing moment on frame, relative to `frame` so the sums stay small.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    // The capture time serves as origin; this call passes false, so the recursion stops after one
    // level.
    const double origin = TimeOf(frame, false);
    for (auto it = from; it != rows_.end() && it->frame <= frame + reach; ++it) {
      const double x = (it->frame - frame) / kRate, y = it->steady + it->sinkLatency * 1e-6 - origin;
      n += 1;
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
    }
    // Zero when the rows all share one frame, where no slope exists and the division would fail.
    const double det = n * sxx - sx * sx;
    if (n >= 3 && det > 0) return origin + (sy * sxx - sx * sxy) / det;  // the line's value at x = 0
  }
  auto after = std::lower_bound(rows_.begin(), rows_.end(), frame, [](const Row& r, double f) { return r.frame < f; });
  // These two steps keep both after - 1 and after valid at either end of the rows.
  if (after == rows_.begin()) ++after;
  if (after == rows_.end()) --after;
  const Row& a = *(after - 1);
  const Row& b = *after;
  // Each row says when its frame was captured; between two, both carried at the playing rate and
  // weighed by nearness.
  const double fromA = a.steady + (frame - a.frame) / kRate;
  const double fromB = b.steady + (frame - b.frame) / kRate;
  // With rows (44100, 10.00 s) and (46305, 10.06 s), frame 45202.5 gives 10.025 and 10.035, weight
  // 0.5, so 10.03 s. Outside the rows the clamp leaves just the nearest end row.
  const double w = b.frame > a.frame ? std::clamp((frame - a.frame) / (b.frame - a.frame), 0.0, 1.0) : 0.5;
  return fromA + (fromB - fromA) * w;
}

double Recording::FrameAt(double seconds) const {
  // Searches by time although the rows are sorted by frame, so steady must rise along with frame.
  auto after = std::lower_bound(rows_.begin(), rows_.end(), seconds, [](const Row& r, double s) { return r.steady < s; });
  if (after == rows_.end()) --after;
  return after->frame + (seconds - after->steady) * kRate;
}

Figures FiguresOf(std::vector<double> values) {
  Figures f;
  f.count = values.size();
  if (values.empty()) return f;
  double sum = 0, absSum = 0;
  // The signed sum is taken before each value is overwritten by its magnitude, which the sort then
  // needs.
  for (double& v : values) {
    sum += v;
    v = std::fabs(v);
    absSum += v;
  }
  std::sort(values.begin(), values.end());
  f.meanSigned = sum / static_cast<double>(values.size());
  f.mean = absSum / static_cast<double>(values.size());
  // Nearest rank, counted from one: 150 values give ceil(148.5) = 149, hence index 148.
  const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
  f.p99 = values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
  f.max = values.back();
  return f;
}

}  // namespace synccheck
