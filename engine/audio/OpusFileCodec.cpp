#include <opus/opusfile.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioCodec.h"

namespace engine {
namespace {

// libopusfile, the library opusdec itself decodes with: always 48 kHz, with the header's output
// gain applied, the pre-skip and end trimming taken from the granule positions.
//
// An Opus decoder's output rings past full scale on loud masters. Like opusdec, each decoded
// packet is soft-clipped back into [-1, 1] (a smooth bend between the zero crossings around a
// peak) instead of leaving it to the hard clamp at 16 bits, which distorts audibly. The clip
// works on whole packets, as opusdec's does, so what a caller hears does not depend on how many
// frames it asks for at a time.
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
    packet_.resize(static_cast<size_t>(kPacketFrames) * channels_);
    clipMemory_.assign(static_cast<size_t>(channels_), 0.0f);
    info.channels = channels_;
    info.frequency = 48000;
    info.frames = op_pcm_total(file_, -1);
    info.format = "Ogg Opus";
    return true;
  }

  int64_t Read(float* out, int64_t frames) override {
    int64_t done = 0;
    while (done < frames) {
      if (packetAt_ == packetFrames_ && !DecodePacket()) {
        if (!error_.empty()) return -1;
        break;
      }
      const int64_t take = std::min<int64_t>(frames - done, packetFrames_ - packetAt_);
      std::copy_n(packet_.data() + packetAt_ * channels_, take * channels_, out + done * channels_);
      packetAt_ += take;
      done += take;
    }
    return done;
  }

  bool Seek(int64_t frame) override {
    const int status = op_pcm_seek(file_, frame);
    if (status != 0) error_ = "cannot seek to frame " + std::to_string(frame) + " (" + Describe(status) + ")";
    packetAt_ = packetFrames_ = 0;
    std::fill(clipMemory_.begin(), clipMemory_.end(), 0.0f);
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
  // False at the end of the stream, or on an error (then error_ says which).
  bool DecodePacket() {
    packetAt_ = packetFrames_ = 0;
    for (;;) {
      const int got = op_read_float(file_, packet_.data(), static_cast<int>(packet_.size()), nullptr);
      if (got == OP_HOLE) continue;  // a gap in the data: decoding resumes after it, as opusdec does
      if (got < 0) {
        error_ = std::string("malformed: decoding failed (") + Describe(got) + ")";
        return false;
      }
      if (got == 0) return false;
      opus_pcm_soft_clip(packet_.data(), got, channels_, clipMemory_.data());
      packetFrames_ = got;
      return true;
    }
  }

  static int ReadBytes(void* self, unsigned char* out, int count) {
    return count > 0 ? static_cast<int>(static_cast<OpusFileCodec*>(self)->cursor_.Read(out, static_cast<size_t>(count))) : 0;
  }
  static int SeekBytes(void* self, opus_int64 offset, int whence) {
    return static_cast<OpusFileCodec*>(self)->cursor_.Seek(offset, whence) ? 0 : -1;
  }
  static opus_int64 TellBytes(void* self) { return static_cast<OpusFileCodec*>(self)->cursor_.Tell(); }

  static constexpr int kPacketFrames = 5760;  // the longest Opus packet: 120 ms at 48 kHz

  ByteCursor cursor_;
  OggOpusFile* file_ = nullptr;
  int channels_ = 0;
  std::vector<float> packet_;
  int64_t packetFrames_ = 0, packetAt_ = 0;
  std::vector<float> clipMemory_;  // one per channel, carried from packet to packet
  std::string error_;
};

}  // namespace

std::unique_ptr<AudioCodec> OpenOpusFile(std::shared_ptr<const ByteSource> bytes, CodecInfo& info, std::string& error) {
  auto codec = std::make_unique<OpusFileCodec>(std::move(bytes));
  if (!codec->Open(info, error)) return nullptr;
  return codec;
}

}  // namespace engine
