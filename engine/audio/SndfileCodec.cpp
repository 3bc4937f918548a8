/*
 * Decodes audio through libsndfile from a shared byte source into interleaved float frames.
 * OpenSndfile returns a codec only after Open has succeeded; Read and Seek rely on the handle
 * stored there and leave their failure text for Error. The library fetches its bytes through the
 * static callbacks, which move the codec's own cursor. It keeps the object's address for that, so
 * the codec must stay in place while the handle is open.
 */
#include <sndfile.h>

#include <cstdio>

#include "engine/audio/AudioCodec.h"
#include "engine/core/Printable.h"

namespace engine {
namespace {

// FLAC, Ogg and MPEG return before the sample type is looked at. The others get it appended, as in
// "WAV 16-bit PCM", or stand alone when the subtype is not listed.
std::string NameOfFormat(int format) {
  const int major = format & SF_FORMAT_TYPEMASK;
  const int sub = format & SF_FORMAT_SUBMASK;
  std::string container;
  switch (major) {
    case SF_FORMAT_WAV:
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

// libsndfile reads through these callbacks, so memory and files go through one path and the
// decoder never sees more than the bytes that are there.
class SndfileCodec final : public AudioCodec {
 public:
  explicit SndfileCodec(std::shared_ptr<const ByteSource> bytes) : cursor_(std::move(bytes)) {}
  ~SndfileCodec() override {
    // The handle is null when opening failed. Members are destroyed after this body, so the cursor
    // still exists if closing calls back into it.
    if (file_) sf_close(file_);
  }

  // The flag changes only the wording of a failure: a recognised container is called malformed,
  // anything else unsupported.
  bool Open(bool knownContainer, CodecInfo& info, std::string& error) {
    // The order is fixed by the library: length, seek, read, write, tell. Passing this to the open
    // call below is what lets each callback find its codec again.
    SF_VIRTUAL_IO io{&Length, &SeekTo, &ReadInto, &Refuse, &Tell};
    SF_INFO sf{};
    file_ = sf_open_virtual(&io, SFM_READ, &sf, this);
    if (!file_) {
      // No handle exists after a failed open, so null asks for the library's global error text.
      const std::string why = Printable(sf_strerror(nullptr));
      error = knownContainer ? "malformed: the decoder cannot read it (" + why + "); export or encode it again"
                             : "unsupported: not an audio file this game reads (WAV, FLAC, Ogg Vorbis, Opus, MP3; the "
                               "decoder says: " + why + "); convert it to one of those";
      return false;
    }
    info.channels = sf.channels;
    info.frequency = sf.samplerate;
    // SF_COUNT_MAX stands for an unknown length and is passed on as -1, which SoundFile::Open
    // refuses.
    info.frames = sf.frames == SF_COUNT_MAX ? -1 : sf.frames;
    // Without a frame index the MP3 decoder estimates the length from the bit rate.
    info.lengthIsExact = (sf.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG;
    info.format = NameOfFormat(sf.format);
    return true;
  }

  int64_t Read(float* out, int64_t frames) override {
    const sf_count_t got = sf_readf_float(file_, out, frames);
    // A short read by itself is the normal end of the sound; it is a failure only if the library
    // also reports an error. Frames decoded earlier in the same call are then not counted, as -1
    // replaces the number.
    if (got < frames && sf_error(file_) != SF_ERR_NO_ERROR) {
      error_ = "malformed: decoding failed (" + Printable(sf_strerror(file_)) + ")";
      return -1;
    }
    return got;
  }

  bool Seek(int64_t frame) override {
    if (sf_seek(file_, frame, SEEK_SET) < 0) {
      error_ = "cannot seek to frame " + std::to_string(frame) + " (" + Printable(sf_strerror(file_)) + ")";
      return false;
    }
    return true;
  }
  std::string Error() const override { return error_; }

 private:
  static SndfileCodec& Of(void* self) { return *static_cast<SndfileCodec*>(self); }
  static sf_count_t Length(void* self) { return Of(self).cursor_.Size(); }
  static sf_count_t SeekTo(sf_count_t offset, int whence, void* self) {
    // The library expects the new absolute position back, not a success flag.
    return Of(self).cursor_.Seek(offset, whence) ? Of(self).cursor_.Tell() : -1;
  }
  static sf_count_t ReadInto(void* out, sf_count_t count, void* self) {
    return count > 0 ? static_cast<sf_count_t>(Of(self).cursor_.Read(out, static_cast<size_t>(count))) : 0;
  }
  // The handle is opened for reading only, so the write slot is filled with a callback that
  // accepts no bytes.
  static sf_count_t Refuse(const void*, sf_count_t, void*) { return 0; }
  static sf_count_t Tell(void* self) { return Of(self).cursor_.Tell(); }

  ByteCursor cursor_;
  SNDFILE* file_ = nullptr;
  std::string error_;
};

}  // namespace

std::unique_ptr<AudioCodec> OpenSndfile(std::shared_ptr<const ByteSource> bytes, bool knownContainer, CodecInfo& info,
                                        std::string& error) {
  auto codec = std::make_unique<SndfileCodec>(std::move(bytes));
  if (!codec->Open(knownContainer, info, error)) return nullptr;
  return codec;
}

}  // namespace engine
