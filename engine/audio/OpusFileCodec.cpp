#include <opus/opusfile.h>

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioCodec.h"

namespace engine {
namespace {

// libopusfile, the library opusdec itself decodes with: always 48 kHz, with the header's output
// gain applied, the pre-skip and end trimming taken from the granule positions.
class OpusFileCodec final : public AudioCodec {
 public:
  explicit OpusFileCodec(std::shared_ptr<const ByteSource> bytes) : cursor_(std::move(bytes)) {}
  ~OpusFileCodec() override {
    if (file_) op_free(file_);
  }

  bool Open(CodecInfo& info, std::string& error) {
    const OpusFileCallbacks callbacks{&ReadBytes, &SeekBytes, &TellBytes, nullptr};
    int status = 0;
    file_ = op_open_callbacks(this, &callbacks, nullptr, 0, &status);
    if (!file_) {
      error = std::string("malformed: the Opus headers cannot be read (") + Describe(status) + "); encode it again";
      return false;
    }
    channels_ = op_channel_count(file_, -1);
    for (int link = 0; link < op_link_count(file_); ++link) {
      if (op_channel_count(file_, link) != channels_) {
        error = "unsupported: the file chains Opus streams of different channel counts";
        return false;
      }
    }
    info.channels = channels_;
    info.frequency = 48000;
    info.frames = op_pcm_total(file_, -1);
    info.format = "Ogg Opus";
    return true;
  }

  int64_t Read(float* out, int64_t frames) override {
    int64_t done = 0;
    while (done < frames) {
      const int room = static_cast<int>(std::min<int64_t>(frames - done, 5760) * channels_);
      const int got = op_read_float(file_, out + done * channels_, room, nullptr);
      if (got == OP_HOLE) continue;  // a gap in the data: decoding resumes after it, as opusdec does
      if (got < 0) {
        error_ = std::string("malformed: decoding failed (") + Describe(got) + ")";
        return -1;
      }
      if (got == 0) break;
      done += got;
    }
    return done;
  }

  bool Seek(int64_t frame) override {
    const int status = op_pcm_seek(file_, frame);
    if (status != 0) error_ = "cannot seek to frame " + std::to_string(frame) + " (" + Describe(status) + ")";
    return status == 0;
  }
  std::string Error() const override { return error_; }

 private:
  static const char* Describe(int status) {
    switch (status) {
      case OP_EREAD: return "read error";
      case OP_ENOTFORMAT: return "not Opus data";
      case OP_EBADHEADER: return "invalid Opus header";
      case OP_EVERSION: return "unknown Opus version";
      case OP_ENOTAUDIO: return "not audio";
      case OP_EBADPACKET: return "damaged packet";
      case OP_EBADLINK: return "damaged stream link";
      case OP_ENOSEEK: return "stream not seekable";
      case OP_EBADTIMESTAMP: return "invalid timestamps";
      case OP_EIMPL: return "feature not implemented";
      default: return "damaged data";
    }
  }
  static int ReadBytes(void* self, unsigned char* out, int count) {
    return count > 0 ? static_cast<int>(static_cast<OpusFileCodec*>(self)->cursor_.Read(out, static_cast<size_t>(count))) : 0;
  }
  static int SeekBytes(void* self, opus_int64 offset, int whence) {
    return static_cast<OpusFileCodec*>(self)->cursor_.Seek(offset, whence) ? 0 : -1;
  }
  static opus_int64 TellBytes(void* self) { return static_cast<OpusFileCodec*>(self)->cursor_.Tell(); }

  ByteCursor cursor_;
  OggOpusFile* file_ = nullptr;
  int channels_ = 0;
  std::string error_;
};

}  // namespace

std::unique_ptr<AudioCodec> OpenOpusFile(std::shared_ptr<const ByteSource> bytes, CodecInfo& info, std::string& error) {
  auto codec = std::make_unique<OpusFileCodec>(std::move(bytes));
  if (!codec->Open(info, error)) return nullptr;
  return codec;
}

}  // namespace engine
