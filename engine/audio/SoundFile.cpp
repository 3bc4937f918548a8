/*
 * Opens a sound file in stages: the container is checked, a decoder is chosen from the codec that
 * check reports, and the numbers the decoder gives are weighed. A SoundFile comes into being only
 * when all of that has passed, and it owns the decoder. Read and Seek forward to it and copy its
 * error text when it fails.
 */
#include "engine/audio/SoundFile.h"

#include <limits>

#include "engine/audio/AudioCodec.h"
#include "engine/audio/ContainerCheck.h"

namespace engine {

std::unique_ptr<SoundFile> SoundFile::Open(std::shared_ptr<const ByteSource> bytes, SoundFileOpenOptions options,
                                           std::string& error) {
  if (bytes->Size() == 0) {
    error = "truncated: the file is empty; write the audio again";
    return nullptr;
  }
  const ContainerReport container = CheckContainer(*bytes, options.checkEveryPage);
  if (!container.problem.empty()) {
    error = container.problem;
    return nullptr;
  }
  // Taken now because the pointer is moved into the decoder below and the size is needed again
  // afterwards.
  const int64_t size = bytes->Size();
  CodecInfo info;
  std::unique_ptr<AudioCodec> codec;
  switch (container.codec) {
    case ContainerCodec::Vorbis: codec = OpenVorbisFile(std::move(bytes), info, error); break;
    case ContainerCodec::Opus: codec = OpenOpusFile(std::move(bytes), info, error); break;
    // WAV, FLAC and MP3 all arrive here. An Ogg file does not, since one without a known codec was
    // refused above.
    case ContainerCodec::Other: codec = OpenSndfile(std::move(bytes), container.kind != ContainerKind::Other, info, error); break;
  }
  if (!codec) return nullptr;
  if (info.channels <= 0 || info.channels > 64 || info.frequency <= 0 || info.frequency > 768000) {
    error = "malformed: the headers declare " + std::to_string(info.channels) + " channels at " +
            std::to_string(info.frequency) + " Hz";
    return nullptr;
  }
  if (info.frames < 0) {
    error = "unsupported: the file does not say how long it is; export it again";
    return nullptr;
  }
  // A 100-byte file passes with up to 827,391 frames and is refused from 827,392, which is 101 *
  // 8192.
  if (info.frames / kMaxFramesPerByte > size) {
    error = "malformed: the headers claim " + std::to_string(info.frames) + " frames, more than a file of " +
            std::to_string(size) + " bytes can hold";
    return nullptr;
  }
  // Protects the narrowing to int further down.
  if (info.frames > std::numeric_limits<int>::max()) {
    error = "unsupported: longer than 2^31 frames";
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<SoundFile> file(new SoundFile());
  file->codec_ = std::move(codec);
  file->channels_ = info.channels;
  file->frequency_ = info.frequency;
  file->frames_ = static_cast<int>(info.frames);
  file->lengthIsExact_ = info.lengthIsExact;
  file->formatName_ = info.format;
  return file;
}

// Defined here because the header only forward-declares AudioCodec, and destroying the unique_ptr
// needs the complete type.
SoundFile::~SoundFile() = default;

int64_t SoundFile::Read(float* out, int64_t frames) {
  const int64_t got = codec_->Read(out, frames);
  // The text stays until the next failure; a later successful call does not clear it.
  if (got < 0) error_ = codec_->Error();
  return got;
}

bool SoundFile::Seek(int64_t frame) {
  if (codec_->Seek(frame)) return true;
  error_ = codec_->Error();
  return false;
}

}  // namespace engine
