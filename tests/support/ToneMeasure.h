// Measures of a stereo recording for the practice checks: the frequency of a steady tone (from its
// rising zero crossings, interpolated between samples) and where clicks begin.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace tone_measure {

// Frequency in Hz of the tone on `channel` of interleaved stereo `frames`, between `from` and `to`
// (frame indices); 0 when fewer than two crossings are found.
inline double ToneFrequency(const std::vector<float>& stereo, int channel, size_t from, size_t to, int rate) {
  const size_t frames = stereo.size() / 2;
  if (to > frames) to = frames;
  double first = -1, last = -1;
  long crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    const float a = stereo[2 * (i - 1) + static_cast<size_t>(channel)];
    const float b = stereo[2 * i + static_cast<size_t>(channel)];
    if (a < 0 && b >= 0) {
      const double at = static_cast<double>(i - 1) + a / (a - b);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) / ((last - first) / rate);
}

// Frames at which a click starts on `channel`: the level passes `threshold` after at least
// `quietFrames` below it.
inline std::vector<size_t> ClickStarts(const std::vector<float>& stereo, int channel, float threshold, size_t quietFrames) {
  std::vector<size_t> starts;
  size_t quiet = quietFrames;
  for (size_t i = 0; i < stereo.size() / 2; ++i) {
    if (std::fabs(stereo[2 * i + static_cast<size_t>(channel)]) >= threshold) {
      if (quiet >= quietFrames) starts.push_back(i);
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return starts;
}

// A stereo test signal: a steady sine of `hz` on the left, a short click every `beatSeconds` on
// the right (the first at `firstClick` seconds).
inline std::vector<float> ToneWithClicks(double seconds, double hz, double beatSeconds, double firstClick, int rate) {
  const size_t frames = static_cast<size_t>(seconds * rate);
  std::vector<float> stereo(frames * 2, 0.0f);
  const double pi = 3.14159265358979323846;
  for (size_t i = 0; i < frames; ++i) stereo[2 * i] = 0.5f * static_cast<float>(std::sin(2 * pi * hz * static_cast<double>(i) / rate));
  const size_t clickFrames = static_cast<size_t>(0.004 * rate);
  for (double t = firstClick; t < seconds; t += beatSeconds) {
    const size_t start = static_cast<size_t>(std::lround(t * rate));
    for (size_t k = 0; k < clickFrames && start + k < frames; ++k)
      stereo[2 * (start + k) + 1] = 0.8f * static_cast<float>(std::sin(2 * pi * 2000.0 * static_cast<double>(k) / rate));
  }
  return stereo;
}

}  // namespace tone_measure
