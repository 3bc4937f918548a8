// Changes the speed of stereo float audio without changing its pitch (a practice run plays a song
// slower and still in tune). A thin owner of SoundTouch's WSOLA stretcher, kept behind this header
// so the library stays out of every other file; a build without the library gets a pass-through
// that says so (Available() is false) and plays at the original speed.
//
// Every call is for one thread at a time (the audio source calls it under its own lock). Warm-up
// at construction and at SetTempo grows the library's buffers once, so the renderer's Put / Take
// run without allocating afterwards.
#pragma once

#include <memory>

namespace engine {

class TimeStretch {
 public:
  static constexpr int kChannels = 2;

  // Whether this build can stretch at all.
  static bool Available();

  explicit TimeStretch(int sampleRate);
  ~TimeStretch();
  TimeStretch(const TimeStretch&) = delete;
  TimeStretch& operator=(const TimeStretch&) = delete;

  // Output seconds per input second is 1 / tempo: 0.5 plays twice as long. Clears the buffers.
  void SetTempo(double tempo);
  double Tempo() const { return tempo_; }
  // How far ahead of a plain "input = output x tempo" the stretched sound runs, in input frames:
  // the library starts a fresh stream this much into its input. Measured at SetTempo on this very
  // library (a click train through it), so a feeder that starts this much early comes out on time.
  double LeadFrames() const { return leadFrames_; }
  // Forgets every buffered frame (a seek): the next Put starts a fresh stream. Allocates nothing.
  void Reset();
  // Interleaved stereo frames in.
  void Put(const float* frames, int count);
  // Stereo frames ready to be taken.
  int Ready() const;
  // Up to `count` frames out (interleaved stereo); returns how many were written.
  int Take(float* out, int count);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  double tempo_ = 1;
  double leadFrames_ = 0;
};

}  // namespace engine
