// Audio a source can play, with its channel count and sample rate. Either decoded (interleaved
// float samples, -1..1, in memory) or streamed: the clip then keeps only its file, and every voice
// that plays it decodes a little ahead on a worker of its own (AudioStream.h), so a long song
// costs no more memory than a short one. Clips are immutable once made and shared between sources
// through std::shared_ptr<const AudioClip>.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/ByteSource.h"

namespace engine {

class SoundFile;

class AudioClip {
 public:
  // samples holds frames * channels values, channel-interleaved. Throws std::invalid_argument when
  // the channel count or rate is not positive or the sample count is not a whole number of frames.
  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);
  // A streamed clip over a file already checked by SoundFile::Open (which gave these figures).
  AudioClip(std::string name, int channels, int frequency, int frames, std::shared_ptr<const ByteSource> file);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }  // frames per second
  int FrameCount() const { return frameCount_; }
  double LengthSeconds() const { return static_cast<double>(frameCount_) / frequency_; }

  bool IsStreamed() const { return file_ != nullptr; }
  // A fresh decoder at the start of a streamed clip's file; null with `error` set when it fails.
  std::unique_ptr<SoundFile> OpenStream(std::string& error) const;

  // Decoded clips only (a streamed clip has no samples in memory).
  const std::vector<float>& Samples() const { return samples_; }
  // One value of one channel; frame and channel must be in range.
  float Sample(int frame, int channel) const { return samples_[static_cast<size_t>(frame) * channels_ + channel]; }

 private:
  std::string name_;
  int channels_;
  int frequency_;
  int frameCount_;
  std::vector<float> samples_;
  std::shared_ptr<const ByteSource> file_;
};

using ClipHandle = std::shared_ptr<const AudioClip>;

}  // namespace engine
