#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <cstdio>
#include <limits>

#include "engine/audio/ContainerCheck.h"
#include "engine/core/Printable.h"

namespace engine {

// libsndfile reads through these callbacks, so memory and files go through one path and the
// decoder never sees more than the bytes that are there.
struct SoundFile::Reader {
  std::shared_ptr<const ByteSource> bytes;
  int64_t position = 0;

  static sf_count_t Length(void* self) { return static_cast<Reader*>(self)->bytes->Size(); }
  static sf_count_t SeekTo(sf_count_t offset, int whence, void* self) {
    auto* r = static_cast<Reader*>(self);
    int64_t base = 0;
    if (whence == SEEK_CUR) base = r->position;
    if (whence == SEEK_END) base = r->bytes->Size();
    const int64_t target = base + offset;
    if (target < 0) return -1;
    r->position = target;
    return target;
  }
  static sf_count_t ReadInto(void* out, sf_count_t count, void* self) {
    auto* r = static_cast<Reader*>(self);
    if (count <= 0) return 0;
    const size_t n = r->bytes->ReadAt(r->position, out, static_cast<size_t>(count));
    r->position += static_cast<int64_t>(n);
    return static_cast<sf_count_t>(n);
  }
  static sf_count_t Refuse(const void*, sf_count_t, void*) { return 0; }
  static sf_count_t Tell(void* self) { return static_cast<Reader*>(self)->position; }
};

namespace {

std::string NameOfFormat(int format) {
  const int major = format & SF_FORMAT_TYPEMASK;
  const int sub = format & SF_FORMAT_SUBMASK;
  std::string container;
  switch (major) {
    case SF_FORMAT_WAV: container = "WAV"; break;
    case SF_FORMAT_WAVEX: container = "WAV"; break;
    case SF_FORMAT_RF64: container = "RF64"; break;
    case SF_FORMAT_W64: container = "W64"; break;
    case SF_FORMAT_AIFF: container = "AIFF"; break;
    case SF_FORMAT_AU: container = "AU"; break;
    case SF_FORMAT_CAF: container = "CAF"; break;
    case SF_FORMAT_FLAC: return "FLAC";
    case SF_FORMAT_OGG: return sub == SF_FORMAT_OPUS ? "Ogg Opus" : "Ogg Vorbis";
    case SF_FORMAT_MPEG: return "MP3";
    default: container = "audio"; break;
  }
  switch (sub) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8: return container + " 8-bit PCM";
    case SF_FORMAT_PCM_16: return container + " 16-bit PCM";
    case SF_FORMAT_PCM_24: return container + " 24-bit PCM";
    case SF_FORMAT_PCM_32: return container + " 32-bit PCM";
    case SF_FORMAT_FLOAT: return container + " 32-bit float";
    case SF_FORMAT_DOUBLE: return container + " 64-bit float";
    default: return container;
  }
}

}  // namespace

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

  std::unique_ptr<SoundFile> file(new SoundFile());
  file->reader_ = std::make_unique<Reader>();
  file->reader_->bytes = bytes;
  SF_VIRTUAL_IO io{&Reader::Length, &Reader::SeekTo, &Reader::ReadInto, &Reader::Refuse, &Reader::Tell};
  SF_INFO info{};
  file->file_ = sf_open_virtual(&io, SFM_READ, &info, file->reader_.get());
  if (!file->file_) {
    const std::string why = Printable(sf_strerror(nullptr));
    error = container.kind == ContainerKind::Other
                ? "unsupported: not an audio file this game reads (WAV, FLAC, Ogg Vorbis, Opus, MP3; the decoder says: " +
                      why + "); convert it to one of those"
                : "malformed: the decoder cannot read it (" + why + "); export or encode it again";
    return nullptr;
  }
  if (info.channels <= 0 || info.channels > 64 || info.samplerate <= 0 || info.samplerate > 768000) {
    error = "malformed: the headers declare " + std::to_string(info.channels) + " channels at " +
            std::to_string(info.samplerate) + " Hz";
    return nullptr;
  }
  const int64_t size = bytes->Size();
  if (info.frames < 0 || info.frames == SF_COUNT_MAX) {
    error = "unsupported: the file does not say how long it is; export it again";
    return nullptr;
  }
  if (info.frames / kMaxFramesPerByte > size) {
    error = "malformed: the headers claim " + std::to_string(info.frames) + " frames, more than a file of " +
            std::to_string(size) + " bytes can hold";
    return nullptr;
  }
  if (info.frames > std::numeric_limits<int>::max()) {
    error = "unsupported: longer than 2^31 frames";
    return nullptr;
  }
  file->channels_ = info.channels;
  file->frequency_ = info.samplerate;
  file->frames_ = static_cast<int>(info.frames);
  file->formatName_ = NameOfFormat(info.format);
  return file;
}

SoundFile::~SoundFile() {
  if (file_) sf_close(file_);
}

int64_t SoundFile::Read(float* out, int64_t frames) {
  const sf_count_t got = sf_readf_float(file_, out, frames);
  if (got < frames && sf_error(file_) != SF_ERR_NO_ERROR) {
    error_ = "malformed: decoding failed (" + Printable(sf_strerror(file_)) + ")";
    return -1;
  }
  return got;
}

bool SoundFile::Seek(int64_t frame) {
  if (sf_seek(file_, frame, SEEK_SET) < 0) {
    error_ = "cannot seek to frame " + std::to_string(frame) + " (" + Printable(sf_strerror(file_)) + ")";
    return false;
  }
  return true;
}

}  // namespace engine
