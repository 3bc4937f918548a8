// Writes 16-bit PCM WAV a block at a time (ToPcm16 for each sample), through libsndfile.
#pragma once

#include <filesystem>
#include <span>
#include <string>

struct sf_private_tag;

namespace engine {

class Wav16Writer {
 public:
  Wav16Writer() = default;
  ~Wav16Writer();
  Wav16Writer(const Wav16Writer&) = delete;
  Wav16Writer& operator=(const Wav16Writer&) = delete;

  // False with `error` naming the file when it cannot be created.
  bool Open(const std::filesystem::path& path, int channels, int frequency, std::string& error);
  // Interleaved samples, a whole number of frames. False with `error` set when the write fails.
  bool Write(std::span<const float> samples, std::string& error);
  // Finishes the header; false with `error` set when that fails (disk full).
  bool Close(std::string& error);

 private:
  sf_private_tag* file_ = nullptr;
  std::filesystem::path path_;
};

}  // namespace engine
