/*
 * Converts device timing into fractional frame numbers: FromServerTiming makes a reading, At
 * carries one reading to a given moment, and MedianAt does so for several and takes the middle.
 * Times are nanoseconds on one steady clock.
 */
#include "platform/desktop/HeardClock.h"

#include <algorithm>
#include <array>

namespace desktop::heard_clock {

HeardReading FromServerTiming(int64_t readIndexBytes, uint64_t sinkMicroseconds, int bytesPerFrame, int rate,
                              int64_t timestampNs, bool playing) {
  HeardReading r;
  r.ns = timestampNs;
  r.latencyFrames = static_cast<double>(sinkMicroseconds) * 1e-6 * rate;
  // Before the first sound is heard the frame is negative: index 0 with 20 ms of latency at 44100
  // Hz gives -882.
  r.frame = static_cast<double>(std::max<int64_t>(readIndexBytes, 0)) / bytesPerFrame - r.latencyFrames;
  r.advancing = playing;
  return r;
}

double At(const HeardReading& reading, int64_t nowNs, int64_t aimNs, int rate, double handedFrames) {
  if (!reading.advancing) return reading.frame;
  const double sinceReading = static_cast<double>(nowNs - reading.ns) * 1e-9 * rate;
  // With a reading at 1000, latency 882 and 2000 frames handed over, the ceiling is 1118. The max
  // keeps it from falling below the reading itself.
  const double ceiling = std::max(handedFrames - reading.latencyFrames, reading.frame);
  const double now = std::min(reading.frame + sinceReading, ceiling);
  // The look-ahead to `aimNs` is added after the ceiling, so it may pass it.
  return now + static_cast<double>(std::max<int64_t>(aimNs - nowNs, 0)) * 1e-9 * rate;
}

double MedianAt(const HeardReading* readings, int count, int64_t nowNs, int64_t aimNs, int rate, double handedFrames) {
  count = std::clamp(count, 0, kReadings);
  if (count == 0) return 0;
  // Too few for a median (a stream just started): the newest.
  if (count < 3) return At(readings[count - 1], nowNs, aimNs, rate, handedFrames);
  std::array<double, kReadings> at{};
  for (int i = 0; i < count; ++i) at[static_cast<size_t>(i)] = At(readings[i], nowNs, aimNs, rate, handedFrames);
  std::sort(at.begin(), at.begin() + count);
  return count % 2 == 1 ? at[static_cast<size_t>(count / 2)]
                        : 0.5 * (at[static_cast<size_t>(count / 2 - 1)] + at[static_cast<size_t>(count / 2)]);
}

}  // namespace desktop::heard_clock
