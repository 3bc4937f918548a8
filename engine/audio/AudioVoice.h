// One playing clip inside a source: its read position and how it advances. The resampling
// arithmetic lives here, apart from components, so it can be tested on plain buffers.
#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

struct AudioVoice {
  ClipHandle clip;
  double position = 0;  // in frames of the clip, fractional between frames
  float gain = 1;       // volume scale of this voice (one-shots carry their own)
  bool active = false;

  // Adds `frames` stereo output frames to `out` (interleaved L, R) at `outputRate`, reading the clip
  // at speed `pitch` (1 = normal, 0.5 = half speed and an octave down) with linear interpolation.
  // Pitch 0 (or below) adds nothing and leaves the position where it is. At the clip's end the
  // voice wraps when `loop`, otherwise it stops with its position at the clip's frame count.
  // Mono clips go to both sides; of more than two channels the first two are heard.
  void MixInto(float* out, int frames, int outputRate, float pitch, float volume, bool loop);
};

}  // namespace engine
