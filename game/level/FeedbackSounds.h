// The level's own feedback sounds (catch, perfect catch, miss, death), synthesised from a few
// designer numbers in assets/level/hud.json ("feedback"/"sounds") as the demo songs and the
// count-in are: no recorded sound is shipped.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"

namespace level_feedback {

struct ToneSpec {
  std::vector<float> hz;    // partials played together, each at the same level
  float sweepTo = 0;        // > 0: every partial glides to this fraction of its pitch by the end
  float seconds = 0.1f;     // length
  float decay = 0.05f;      // seconds for the level to fall to 1/e (an exponential decay)
  float noise = 0;          // 0..1: share of white noise mixed in (deterministic)
  float volume = 0.5f;      // peak level, 0..1
};

// Mono clip of the tone at `sampleRate`; a short fade-in and fade-out keep it from clicking.
engine::ClipHandle Synthesize(const char* name, const ToneSpec& spec, int sampleRate = 44100);

}  // namespace level_feedback
