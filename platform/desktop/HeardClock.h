// The arithmetic of the heard position: a device says which of its frames was being heard at a
// moment it names (a reading), and every moment after that is told from the reading at the
// playing rate, never past what was handed to the device. Pure, so tests drive it exactly.
#pragma once

#include <cstdint>

namespace desktop {

// Which device frame (fractional) was being heard at `ns` on the steady clock, and whether the
// device was playing on from there (a stream that ran dry or is corked stands still).
struct HeardReading {
  int64_t ns = 0;
  double frame = 0;
  bool advancing = true;
  double latencyFrames = 0;  // how far behind what was handed over the heard frame runs
};

namespace heard_clock {

// A PulseAudio timing reply: the server's read index (bytes of the stream it has taken) less the
// sink's latency is the frame being heard at the reply's timestamp.
HeardReading FromServerTiming(int64_t readIndexBytes, uint64_t sinkMicroseconds, int bytesPerFrame, int rate,
                              int64_t timestampNs, bool playing);

// The frame heard at `nowNs`, and then `aimNs - nowNs` later as the device's clock would move
// (the moment the frame being made is expected on screen). Up to `nowNs` the reading is never
// believed past `handedFrames - latencyFrames`: a device cannot have played what it was not given.
double At(const HeardReading& reading, int64_t nowNs, int64_t aimNs, int rate, double handedFrames);

// The median of the latest readings, each carried to the moment as At does. A server's single
// reply can be a few milliseconds off (seen on a null sink: about 4 ms, a few times a minute); the
// median of five, 20 ms apart, passes it over, and follows a real change within three readings.
// Readings oldest first; with fewer than three, the newest alone.
inline constexpr int kReadings = 5;
double MedianAt(const HeardReading* readings, int count, int64_t nowNs, int64_t aimNs, int rate, double handedFrames);

}  // namespace heard_clock

}  // namespace desktop
