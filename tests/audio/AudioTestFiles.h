// Audio fixtures made at test time (no binaries in the repository): a scratch folder, tones,
// and byte-level WAV building for the decoder's error cases.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sndfile.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audio_test {

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name) {
    path_ = std::filesystem::temp_directory_path() / ("velmora-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::vector<float> Sine(double hz, int frames, int rate, int channels, float level = 0.5f) {
  std::vector<float> out(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out[static_cast<size_t>(i) * channels + c] = level * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
  return out;
}

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A WAV file with the given format fields and raw data bytes; `declaredData` overrides the data
// chunk's size field (to make a file that claims more than it holds).
inline std::vector<uint8_t> WavBytes(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits,
                                     const std::vector<uint8_t>& data, int64_t declaredData = -1) {
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, static_cast<uint32_t>(36 + data.size()));
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, formatTag);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * channels * bits / 8);
  Put16(b, static_cast<uint16_t>(channels * bits / 8));
  Put16(b, bits);
  PutTag(b, "data");
  Put32(b, static_cast<uint32_t>(declaredData >= 0 ? declaredData : static_cast<int64_t>(data.size())));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Encodes interleaved samples with libsndfile in `format` (SF_FORMAT_OGG | SF_FORMAT_VORBIS,
// SF_FORMAT_FLAC | SF_FORMAT_PCM_16, ...); false when libsndfile cannot write it.
inline bool WriteSndfile(const std::filesystem::path& path, int format, const std::vector<float>& samples, int channels,
                         int rate) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  const sf_count_t frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
  const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
  return sf_close(file) == 0 && ok;
}

// Two tones, a different one on each side, so a swapped or dropped channel shows.
inline std::vector<float> StereoTones(int frames, int rate) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  const auto left = Sine(440, frames, rate, 1, 0.4f), right = Sine(660, frames, rate, 1, 0.3f);
  for (size_t i = 0; i < static_cast<size_t>(frames); ++i) {
    out[2 * i] = left[i];
    out[2 * i + 1] = right[i];
  }
  return out;
}

}  // namespace audio_test
