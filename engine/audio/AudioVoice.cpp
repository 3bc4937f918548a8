#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioVoice::MixInto(float* out, int frames, int outputRate, float pitch, float volume, bool loop) {
  if (!active || !clip || frames <= 0) return;
  const int length = clip->FrameCount();
  if (length == 0) {
    active = false;
    position = 0;
    return;
  }
  // Pitch 0 is a held note of nothing: no sound and no movement, as a tape that has stopped.
  if (!(pitch > 0)) return;

  const double step = static_cast<double>(pitch) * clip->Frequency() / outputRate;
  const float level = std::clamp(volume, 0.0f, 1.0f) * gain;
  const int channels = clip->Channels();
  const float* data = clip->Samples().data();
  const bool stereo = channels >= 2;

  for (int f = 0; f < frames; ++f) {
    if (position >= length) {
      if (!loop) {
        active = false;
        position = length;
        return;
      }
      position = std::fmod(position, static_cast<double>(length));
    }
    const int i = static_cast<int>(position);
    const float t = static_cast<float>(position - i);
    int j = i + 1;
    if (j >= length) j = loop ? 0 : i;
    const float* a = data + static_cast<size_t>(i) * channels;
    const float* b = data + static_cast<size_t>(j) * channels;
    const float left = a[0] + (b[0] - a[0]) * t;
    const float right = stereo ? a[1] + (b[1] - a[1]) * t : left;
    out[2 * f] += left * level;
    out[2 * f + 1] += right * level;
    position += step;
  }
  // A clip that ends exactly on the last rendered frame is finished now, not one render later.
  if (position >= length && !loop) {
    active = false;
    position = length;
  }
}

}  // namespace engine
