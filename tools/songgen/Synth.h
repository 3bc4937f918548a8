// Our own small synthesiser: drums from noise and swept sines, tones from band-limited
// oscillators through a resonant low-pass with envelopes, a ping-pong delay for space.
// Renders a Score into interleaved stereo float samples, normalised below full scale.
#pragma once

#include <vector>

#include "tools/songgen/Score.h"
#include "tools/songgen/SongPlan.h"

namespace songgen {

struct RenderedAudio {
  int sampleRate = 44100;
  int frames = 0;
  std::vector<float> interleaved;  // L, R
  float peakBeforeNormalising = 0;
};

// The audio lasts the score's bars plus `tailSeconds` for the last notes to ring out.
RenderedAudio Render(const Score& score, const SongPlan& plan, int sampleRate, double tailSeconds = 2.0);

}  // namespace songgen
