#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// How many of the next `limit` frames (base + k * step, k = 0, 1, ...) stay before `length`.
int FramesBefore(double base, double step, int length, int limit) {
  double estimate = std::ceil((length - base) / step);
  int k = static_cast<int>(std::clamp(estimate, 1.0, static_cast<double>(limit)));
  while (k > 1 && base + (k - 1) * step >= length) --k;
  while (k < limit && base + k * step < length) ++k;
  return k;
}

// Frames of a streamed clip a run reads at most: kRunFrames output frames at up to 4x speed, and
// the neighbour each interpolation needs.
constexpr int kWindowFrames = AudioVoice::kRunFrames * 4 + 2;

}  // namespace

void AudioVoice::SetClip(ClipHandle newClip) {
  clip = std::move(newClip);
  stream = clip && clip->IsStreamed() ? std::make_shared<AudioStream>(clip) : nullptr;
  window.assign(stream ? static_cast<size_t>(kWindowFrames) * clip->Channels() : 0, 0.0f);
  position = 0;
  gain = 1;
  active = false;
}

void AudioVoice::MixInto(float* out, int frames, int outputRate, float pitch, float volume, bool loop, bool waitForStream) {
  Run(out, frames, outputRate, pitch, std::clamp(volume, 0.0f, 1.0f) * gain, loop, waitForStream);
}

void AudioVoice::Advance(int frames, int outputRate, float pitch, bool loop) {
  Run(nullptr, frames, outputRate, pitch, 0, loop, false);
}

void AudioVoice::Run(float* out, int frames, int outputRate, float pitch, float level, bool loop, bool waitForStream) {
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
  for (int done = 0; done < frames;) {
    if (position >= length) {
      if (!loop) {
        active = false;
        position = length;
        return;
      }
      position = std::fmod(position, static_cast<double>(length));
    }
    const int n = FramesBefore(position, step, length, std::min(kRunFrames, frames - done));
    if (out) AddRun(out + 2 * static_cast<size_t>(done), position, step, n, level, loop, waitForStream);
    position += n * step;
    done += n;
  }
  // A clip that ends exactly on the last rendered frame is finished now, not one render later.
  if (position >= length && !loop) {
    active = false;
    position = length;
  }
}

void AudioVoice::AddRun(float* out, double base, double step, int count, float level, bool loop, bool waitForStream) {
  const int length = clip->FrameCount();
  const int channels = clip->Channels();
  const bool stereo = channels >= 2;
  auto mix = [&](const float* a, const float* b, float t, int f) {
    const float left = a[0] + (b[0] - a[0]) * t;
    const float right = stereo ? a[1] + (b[1] - a[1]) * t : left;
    out[2 * f] += left * level;
    out[2 * f + 1] += right * level;
  };

  if (!stream) {
    const float* data = clip->Samples().data();
    for (int f = 0; f < count; ++f) {
      const double p = base + f * step;
      const int i = static_cast<int>(p);
      int j = i + 1;
      if (j >= length) j = loop ? 0 : i;
      mix(data + static_cast<size_t>(i) * channels, data + static_cast<size_t>(j) * channels, static_cast<float>(p - i), f);
    }
    return;
  }

  // A streamed clip: pull the frames this run reads into a window, in pieces when it plays fast.
  for (int f = 0; f < count;) {
    const int64_t first = static_cast<int64_t>(base + f * step);
    const int need = static_cast<int>(std::min<int64_t>(kWindowFrames, length - first));
    const int got = stream->Pull(first, need, window.data(), waitForStream);
    for (; f < count; ++f) {
      const double p = base + f * step;
      const int64_t i = static_cast<int64_t>(p);
      if (i - first + 1 >= kWindowFrames) break;  // the next piece
      if (i - first >= got) continue;             // not decoded yet: silence
      const int64_t j = (i + 1 < length && i + 1 - first < got) ? i + 1 : i;
      mix(window.data() + (i - first) * channels, window.data() + (j - first) * channels, static_cast<float>(p - static_cast<double>(i)), f);
    }
  }
}

}  // namespace engine
