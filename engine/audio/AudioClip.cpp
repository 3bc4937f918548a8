/*
 * Checks a clip's figures once, at construction, so later code can divide by the rate without
 * testing it, and opens a new decoder over the kept file on each OpenStream call.
 */
#include "engine/audio/AudioClip.h"

#include <limits>
#include <stdexcept>

#include "engine/audio/SoundFile.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), frameCount_(0), samples_(std::move(samples)) {
  if (channels_ <= 0 || frequency_ <= 0)
    throw std::invalid_argument("audio clip '" + name_ + "': channels and frequency must be positive");
  // Must follow the check above, since a channel count of zero would divide by zero here. Five
  // samples in two channels leave a remainder of 1 and throw.
  if (samples_.size() % static_cast<size_t>(channels_) != 0)
    throw std::invalid_argument("audio clip '" + name_ + "': sample count is not a whole number of frames");
  const size_t frames = samples_.size() / static_cast<size_t>(channels_);
  // Compared as size_t before the narrowing cast: 2147483647 frames pass, one more throws.
  if (frames > static_cast<size_t>(std::numeric_limits<int>::max()))
    throw std::invalid_argument("audio clip '" + name_ + "': too long (more than 2^31 frames)");
  frameCount_ = static_cast<int>(frames);
}

AudioClip::AudioClip(std::string name, int channels, int frequency, int frames, std::shared_ptr<const ByteSource> file)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), frameCount_(frames), file_(std::move(file)) {
  if (channels_ <= 0 || frequency_ <= 0 || frameCount_ < 0 || !file_)
    throw std::invalid_argument("audio clip '" + name_ + "': a streamed clip needs its file, channels, rate and length");
}

std::unique_ptr<SoundFile> AudioClip::OpenStream(std::string& error) const {
  if (!file_) {
    error = "audio clip '" + name_ + "' is not streamed";
    return nullptr;
  }
  // file_ is not moved from, so the clip can open further decoders later.
  return SoundFile::Open(file_, {.checkEveryPage = false}, error);
}

}  // namespace engine
