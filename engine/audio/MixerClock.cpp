/*
 * Carries the fraction between calls: at 44100 Hz, 0.016 s twice gives 705 frames, then 706.
 */
#include "engine/audio/MixerClock.h"

#include <cmath>

namespace engine {

int MixerClock::FramesFor(double seconds) {
  if (!(seconds > 0)) return 0;
  fraction_ += seconds * rate_;
  const double whole = std::floor(fraction_);
  fraction_ -= whole;
  const int frames = static_cast<int>(whole);
  handedOut_ += frames;
  return frames;
}

}  // namespace engine
