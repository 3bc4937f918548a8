/*
 * Adapts vorbisfile to the AudioCodec interface, decoding Ogg Vorbis held in memory into
 * interleaved float frames. OpenVorbisFile builds the codec and lets Open parse the headers and
 * fill the CodecInfo; a codec is handed out only if that succeeds. Read and Seek then drive the
 * same decoder state, which pulls its bytes back through static callbacks working on the codec's
 * own cursor. Open reports failure through its parameter, while later failures are kept for
 * Error().
 */
#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "engine/audio/AudioCodec.h"

namespace engine {
namespace {

class VorbisFileCodec final : public AudioCodec {
 public:
  explicit VorbisFileCodec(std::shared_ptr<const ByteSource> bytes) : cursor_(std::move(bytes)) {}
  ~VorbisFileCodec() override {
    if (open_) ov_clear(&file_);
  }

  bool Open(CodecInfo& info, std::string& error) {
    // The codec itself is the data source, so each callback gets it back as `self`. There is no
    // close callback because the cursor member owns access to the bytes.
    const ov_callbacks callbacks{&ReadBytes, &SeekBytes, nullptr, &TellBytes};
    const int status = ov_open_callbacks(this, &file_, nullptr, 0, callbacks);
    if (status != 0) {
      error = std::string("malformed: the Vorbis headers cannot be read (") + Describe(status) + "); encode it again";
      return false;
    }
    // Set before the link checks below, so a file they refuse still has its decoder state released
    // by the destructor.
    open_ = true;
    const vorbis_info* vi = ov_info(&file_, -1);
    channels_ = vi ? vi->channels : 0;
    // Read uses one channel count as its stride for the whole file, so a chained stream whose
    // links differ cannot be passed through.
    for (int link = 0; link < ov_streams(&file_); ++link) {
      const vorbis_info* li = ov_info(&file_, link);
      if (!li || li->channels != channels_ || li->rate != vi->rate) {
        error = "unsupported: the file chains Vorbis streams of different channel counts or rates";
        return false;
      }
    }
    info.channels = channels_;
    info.frequency = vi ? static_cast<int>(vi->rate) : 0;
    info.frames = ov_pcm_total(&file_, -1);
    info.format = "Ogg Vorbis";
    // Older encoders wrote granule positions that promise more than the packets hold; oggdec plays
    // what the packets hold, and so do we. A cut-off file is caught by the page checks instead.
    info.lengthIsExact = false;
    return true;
  }

  int64_t Read(float* out, int64_t frames) override {
    int64_t done = 0;
    while (done < frames) {
      float** pcm = nullptr;
      int link = 0;
      // vorbisfile may return fewer frames than asked, so the loop goes on until the request is
      // filled or the stream ends; a short count means the end.
      const long got = ov_read_float(&file_, &pcm, static_cast<int>(std::min<int64_t>(frames - done, 4096)), &link);
      if (got == OV_HOLE) continue;  // a gap in the data: vorbisfile resumes after it, as oggdec does
      if (got < 0) {
        error_ = std::string("malformed: decoding failed (") + Describe(static_cast<int>(got)) + ")";
        return -1;
      }
      if (got == 0) break;
      // vorbisfile gives one array per channel. In stereo, with 100 frames done, f = 2 and c = 1
      // land at out[205].
      for (long f = 0; f < got; ++f)
        for (int c = 0; c < channels_; ++c) out[(done + f) * channels_ + c] = pcm[c][f];
      done += got;
    }
    return done;
  }

  bool Seek(int64_t frame) override {
    const int status = ov_pcm_seek(&file_, frame);
    if (status != 0) error_ = std::string("cannot seek to frame ") + std::to_string(frame) + " (" + Describe(status) + ")";
    return status == 0;
  }
  std::string Error() const override { return error_; }

 private:
  static const char* Describe(int status) {
    switch (status) {
      case OV_EREAD: return "read error";
      case OV_ENOTVORBIS: return "not Vorbis data";
      case OV_EVERSION: return "unknown Vorbis version";
      case OV_EBADHEADER: return "invalid Vorbis header";
      case OV_EFAULT: return "internal decoder fault";
      case OV_EBADLINK: return "damaged stream link";
      case OV_ENOSEEK: return "stream not seekable";
      case OV_EINVAL: return "invalid request";
      default: return "damaged data";
    }
  }
  static size_t ReadBytes(void* out, size_t size, size_t count, void* self) {
    // Follows fread: the result counts whole items, not bytes, so 10 bytes read with size 4 give
    // 2. A zero size would divide by zero.
    return size ? static_cast<VorbisFileCodec*>(self)->cursor_.Read(out, size * count) / size : 0;
  }
  static int SeekBytes(void* self, ogg_int64_t offset, int whence) {
    return static_cast<VorbisFileCodec*>(self)->cursor_.Seek(offset, whence) ? 0 : -1;
  }
  static long TellBytes(void* self) { return static_cast<long>(static_cast<VorbisFileCodec*>(self)->cursor_.Tell()); }

  ByteCursor cursor_;
  OggVorbis_File file_{};
  bool open_ = false;
  int channels_ = 0;
  std::string error_;
};

}  // namespace

std::unique_ptr<AudioCodec> OpenVorbisFile(std::shared_ptr<const ByteSource> bytes, CodecInfo& info, std::string& error) {
  auto codec = std::make_unique<VorbisFileCodec>(std::move(bytes));
  if (!codec->Open(info, error)) return nullptr;
  return codec;
}

}  // namespace engine
