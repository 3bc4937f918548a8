/*
 * Checks a clip's shape once at construction, so that the accessors can divide by the rate and
 * index by channel without checks of their own.
 */
#include "engine/audio/AudioClip.h"

#include <limits>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), frameCount_(0), samples_(std::move(samples)) {
  // Must come first: the modulo and division below would divide by zero with no channels.
  if (channels_ <= 0 || frequency_ <= 0)
    throw std::invalid_argument("audio clip '" + name_ + "': channels and frequency must be positive");
  if (samples_.size() % static_cast<size_t>(channels_) != 0)
    throw std::invalid_argument("audio clip '" + name_ + "': sample count is not a whole number of frames");
  // 88200 samples in 2 channels are 44100 frames.
  const size_t frames = samples_.size() / static_cast<size_t>(channels_);
  if (frames > static_cast<size_t>(std::numeric_limits<int>::max()))
    throw std::invalid_argument("audio clip '" + name_ + "': too long (more than 2^31 frames)");
  frameCount_ = static_cast<int>(frames);
}

}  // namespace engine
