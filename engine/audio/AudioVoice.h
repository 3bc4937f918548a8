// One playing clip inside a source: its read position and how it advances. The resampling
// arithmetic lives here, apart from components, so it can be tested on plain buffers.
//
// The position moves in closed form (start of a run + k * step, in runs of at most kRunFrames),
// so mixing and merely advancing (a headless run that renders no sound) land on exactly the same
// positions.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"

namespace engine {

struct AudioVoice {
  static constexpr int kRunFrames = 1024;

  ClipHandle clip;
  std::shared_ptr<AudioStream> stream;  // set for a streamed clip (SetClip makes it)
  std::vector<float> window;            // a streamed clip's frames for one run (made with the stream)
  double position = 0;  // in frames of the clip, fractional between frames
  float gain = 1;       // volume scale of this voice (one-shots carry their own)
  bool active = false;

  // Puts `clip` on the voice at position 0 (inactive), with a stream of its own when it is streamed.
  void SetClip(ClipHandle newClip);

  // Adds `frames` stereo output frames to `out` (interleaved L, R) at `outputRate`, reading the clip
  // at speed `pitch` (1 = normal, 0.5 = half speed and an octave down) with linear interpolation.
  // Pitch 0 (or below) adds nothing and leaves the position where it is. At the clip's end the
  // voice wraps when `loop`, otherwise it stops with its position at the clip's frame count.
  // Mono clips go to both sides; of more than two channels the first two are heard. A streamed
  // clip's frames that are not decoded yet are silent (or waited for, with `waitForStream`).
  void MixInto(float* out, int frames, int outputRate, float pitch, float volume, bool loop, bool waitForStream = false);
  // Moves the position exactly as MixInto would, reading and adding nothing.
  void Advance(int frames, int outputRate, float pitch, bool loop);

 private:
  void Run(float* out, int frames, int outputRate, float pitch, float level, bool loop, bool waitForStream);
  void AddRun(float* out, double base, double step, int count, float level, bool loop, bool waitForStream);
};

}  // namespace engine
