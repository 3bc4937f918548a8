// Decoded audio: interleaved float samples (-1..1) with their channel count and sample rate.
// Clips are immutable once made and shared between sources through std::shared_ptr<const AudioClip>.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // samples holds frames * channels values, channel-interleaved. Throws std::invalid_argument when
  // the channel count or rate is not positive or the sample count is not a whole number of frames.
  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }  // frames per second
  int FrameCount() const { return frameCount_; }
  double LengthSeconds() const { return static_cast<double>(frameCount_) / frequency_; }
  const std::vector<float>& Samples() const { return samples_; }
  // One value of one channel; frame and channel must be in range.
  float Sample(int frame, int channel) const { return samples_[static_cast<size_t>(frame) * channels_ + channel]; }

 private:
  std::string name_;
  int channels_;
  int frequency_;
  int frameCount_;
  std::vector<float> samples_;
};

using ClipHandle = std::shared_ptr<const AudioClip>;

}  // namespace engine
