/*
 * Turns float samples into a 16-bit WAV file through libsndfile. Open creates the file, Write may
 * follow any number of times, and Close ends it and reports whether the last step worked.
 */
#include "engine/audio/Wav16Writer.h"

#include <sndfile.h>

#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/core/Printable.h"

namespace engine {

// Covers a writer dropped without Close; the status is lost here, so a caller who needs to know
// calls Close first.
Wav16Writer::~Wav16Writer() {
  if (file_) sf_close(file_);
}

bool Wav16Writer::Open(const std::filesystem::path& path, int channels, int frequency, std::string& error) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = frequency;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  path_ = path;
  file_ = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file_) {
    // With no handle to ask, libsndfile's null form gives the reason for the failed open.
    error = Printable(path.string()) + ": cannot open for writing (" + Printable(sf_strerror(nullptr)) + ")";
    return false;
  }
  return true;
}

bool Wav16Writer::Write(std::span<const float> samples, std::string& error) {
  // Converts through a fixed stack buffer, so length costs no heap memory: 20000 samples go out as
  // 8192, 8192 and 3616.
  short block[8192];
  for (size_t at = 0; at < samples.size(); at += std::size(block)) {
    const size_t n = std::min(std::size(block), samples.size() - at);
    for (size_t i = 0; i < n; ++i) block[i] = ToPcm16(samples[at + i]);
    if (sf_write_short(file_, block, static_cast<sf_count_t>(n)) != static_cast<sf_count_t>(n)) {
      error = Printable(path_.string()) + ": write failed (" + Printable(sf_strerror(file_)) + "; disk full?)";
      return false;
    }
  }
  return true;
}

bool Wav16Writer::Close(std::string& error) {
  if (!file_) return true;
  const int status = sf_close(file_);
  // Cleared before the status is looked at, so even a failed close is not repeated by the
  // destructor.
  file_ = nullptr;
  if (status != 0) {
    error = Printable(path_.string()) + ": write failed while closing (disk full?)";
    return false;
  }
  return true;
}

}  // namespace engine
