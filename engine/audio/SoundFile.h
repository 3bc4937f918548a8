// A decoder for one audio file: WAV (8, 16, 24, 32-bit PCM, 32 and 64-bit float), FLAC, MP3 and
// the other formats libsndfile reads, Ogg Vorbis through libvorbisfile and Ogg Opus through
// libopusfile (AudioCodec.h says why). Opening checks
// the container first (ContainerCheck.h) and weighs the length the headers claim against the
// bytes that are there, so a lying header is refused before anything is allocated for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/ByteSource.h"

namespace engine {

struct SoundFileOpenOptions {
  // Walk every Ogg page (whole-file decoding); otherwise only the ends are checked (streaming).
  bool checkEveryPage = true;
};

class SoundFile {
 public:
  // Null with `error` set to "<what>: <detail>" (without the file's name) when the file cannot be
  // read as audio.
  static std::unique_ptr<SoundFile> Open(std::shared_ptr<const ByteSource> bytes, SoundFileOpenOptions options,
                                         std::string& error);
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  // Frames the headers promise (checked to fit an int and the file's size).
  int FrameCount() const { return frames_; }
  // False when FrameCount is the decoder's estimate (MP3 without a frame index): the real length
  // is known only once the whole file has been decoded.
  bool LengthIsExact() const { return lengthIsExact_; }
  // A short name of the format ("WAV 16-bit PCM", "Ogg Vorbis", ...).
  const std::string& FormatName() const { return formatName_; }

  // Reads up to `frames` interleaved frames (values -1..1, as the codec gives them); returns the
  // number read, 0 at the end, -1 on a decoding error (then Error() says what).
  int64_t Read(float* out, int64_t frames);
  // Moves the read position; false with Error() set when the file cannot seek there.
  bool Seek(int64_t frame);
  const std::string& Error() const { return error_; }

 private:
  SoundFile() = default;

  std::unique_ptr<class AudioCodec> codec_;
  bool lengthIsExact_ = true;
  int channels_ = 0;
  int frequency_ = 0;
  int frames_ = 0;
  std::string formatName_;
  std::string error_;
};

}  // namespace engine
