// The decoders behind SoundFile: libvorbisfile for Ogg Vorbis (it trims a stream's first and last
// frames by their granule positions exactly as oggdec does, which libsndfile does not for older
// files), libopusfile for Ogg Opus (what opusdec decodes with; libsndfile's Opus reader leaks on
// some damaged headers) and libsndfile for everything else.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/ByteSource.h"

namespace engine {

struct CodecInfo {
  int channels = 0;
  int frequency = 0;
  int64_t frames = -1;    // -1 when the file does not say
  bool lengthIsExact = true;  // false: an estimate (MP3 without a frame index)
  std::string format;
};

class AudioCodec {
 public:
  virtual ~AudioCodec() = default;
  // Interleaved frames; returns the count, 0 at the end, -1 on a decoding error.
  virtual int64_t Read(float* out, int64_t frames) = 0;
  virtual bool Seek(int64_t frame) = 0;
  // What went wrong last (after Read gave -1 or Seek false).
  virtual std::string Error() const = 0;
};

// Each returns null with `error` set ("malformed: ..." or "unsupported: ...") when it cannot open
// the bytes; `bytes` stays alive while the codec does.
std::unique_ptr<AudioCodec> OpenVorbisFile(std::shared_ptr<const ByteSource> bytes, CodecInfo& info, std::string& error);
std::unique_ptr<AudioCodec> OpenOpusFile(std::shared_ptr<const ByteSource> bytes, CodecInfo& info, std::string& error);
std::unique_ptr<AudioCodec> OpenSndfile(std::shared_ptr<const ByteSource> bytes, bool knownContainer, CodecInfo& info,
                                        std::string& error);

}  // namespace engine
