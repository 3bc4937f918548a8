/*
 * Whole-file decodes all run through DecodeBlocks, which opens the bytes, reports their figures
 * through `started`, hands out runs of samples through `block` and holds the decoded count against
 * the promised one. DecodeWhole gathers those runs into one vector for DecodeAudio and
 * LoadAudioClip, while DecodeFileInBlocks passes them straight to its caller. OpenStreamedClip
 * decodes at most one frame, as a probe, and leaves the bytes with the clip. A failed decode comes
 * back as a message that starts with the printable name.
 */
#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/SoundFile.h"
#include "engine/audio/Wav16Writer.h"
#include "engine/core/Printable.h"

namespace engine {

namespace {

// Room is made for what the headers promise only as far as the file's size makes it plausible;
// anything beyond that grows with what is really decoded.
constexpr int64_t kReserveFramesPerByte = 32;
// Frames per read: in stereo the buffer is 131072 floats, or 512 KiB.
constexpr int64_t kReadFrames = 65536;
// A whole-file decode holds every sample as a float: past this it is refused (a streamed clip or a
// block-wise decode serves any length), so no file can ask for more memory than this.
constexpr int64_t kMaxWholeDecodeBytes = int64_t{1} << 30;

// True means either that the end was reached or that `stop` asked to quit, so a caller passing
// `stop` must check its own reason afterwards. Blocks handed out before a failure are not taken
// back.
bool DecodeBlocks(std::shared_ptr<const ByteSource> bytes, std::string_view name,
                  const std::function<void(const AudioFileInfo&)>& started,
                  const std::function<void(std::span<const float>)>& block, std::string& error,
                  const std::function<bool()>& stop = {}) {
  const std::string where = Printable(name);
  std::unique_ptr<SoundFile> file = SoundFile::Open(std::move(bytes), {.checkEveryPage = true}, error);
  if (!file) {
    error = where + ": " + error;
    return false;
  }
  const int channels = file->Channels();
  const int64_t promised = file->FrameCount();
  const bool exact = file->LengthIsExact();
  started({channels, file->Frequency(), file->FrameCount(), file->FormatName()});
  std::vector<float> buffer(static_cast<size_t>(kReadFrames) * channels);
  int64_t frames = 0;
  for (;;) {
    // Asked before the first read too, so a file turned down in `started` decodes nothing.
    if (stop && stop()) return true;
    const int64_t got = file->Read(buffer.data(), kReadFrames);
    if (got < 0) {
      error = where + ": " + file->Error();
      return false;
    }
    if (got == 0) break;
    frames += got;
    if (frames > std::numeric_limits<int>::max()) {
      error = where + ": unsupported: longer than 2^31 frames";
      return false;
    }
    // Only an exact length binds; an estimate may be overrun here or missed below without error.
    // Testing before `block` keeps frames beyond an exact count from reaching the caller.
    if (frames > promised && exact) {
      error = where + ": malformed: the file holds more audio than its headers say (" + std::to_string(promised) +
              " frames); export or encode it again";
      return false;
    }
    block(std::span<const float>(buffer.data(), static_cast<size_t>(got) * channels));
  }
  if (frames < promised && exact) {
    error = where + ": truncated: the headers promise " + std::to_string(promised) + " frames but the file holds " +
            std::to_string(frames) + "; export or encode it again";
    return false;
  }
  return true;
}

AudioLoadResult DecodeWhole(std::shared_ptr<const ByteSource> bytes, std::string_view name, std::string clipName) {
  // Read now because `bytes` is moved into DecodeBlocks before `started` runs and needs the size.
  const int64_t size = bytes->Size();
  std::vector<float> samples;
  AudioFileInfo info;
  // 2^30 bytes at 4 per float is 268435456 samples: in stereo 134217728 frames, about 50 minutes
  // at 44100 Hz.
  const int64_t maxSamples = kMaxWholeDecodeBytes / static_cast<int64_t>(sizeof(float));
  bool tooLarge = false;
  auto started = [&](const AudioFileInfo& i) {
    info = i;
    tooLarge = int64_t{i.frames} * i.channels > maxSamples;
    // If a 1000-byte file promises a million frames, room is made for 32000.
    if (!tooLarge) samples.reserve(static_cast<size_t>(std::min<int64_t>(i.frames, size * kReserveFramesPerByte)) * i.channels);
  };
  auto block = [&](std::span<const float> values) {
    // Counted again from real samples, because an estimated length can be too low. Once set,
    // tooLarge stays set and ends the decode before the next read.
    tooLarge = tooLarge || static_cast<int64_t>(samples.size() + values.size()) > maxSamples;
    if (!tooLarge) samples.insert(samples.end(), values.begin(), values.end());
  };
  std::string error;
  // An oversize file makes DecodeBlocks stop with true, so it gets past this line and is reported
  // by the check below.
  if (!DecodeBlocks(std::move(bytes), name, started, block, error, [&] { return tooLarge; })) return {nullptr, error};
  if (tooLarge)
    return {nullptr, Printable(name) + ": unsupported: " + std::to_string(info.frames) + " frames of " + std::to_string(info.channels) +
                         " channels are more than a whole decode holds (" + std::to_string(kMaxWholeDecodeBytes >> 20) +
                         " MB); play it streamed"};
  return {std::make_shared<AudioClip>(std::move(clipName), info.channels, info.frequency, std::move(samples)), {}};
}

}  // namespace

AudioLoadResult DecodeAudio(std::span<const uint8_t> bytes, std::string_view name) {
  return DecodeWhole(std::make_shared<MemoryBytes>(bytes), name, std::string(name));
}

AudioLoadResult LoadAudioClip(const std::filesystem::path& path) {
  std::string error;
  std::shared_ptr<const ByteSource> bytes = FileBytes::Open(path, error);
  if (!bytes) return {nullptr, Printable(path.string()) + ": " + error};
  return DecodeWhole(std::move(bytes), path.string(), path.stem().string());
}

bool DecodeFileInBlocks(const std::filesystem::path& path, const std::function<void(const AudioFileInfo&)>& started,
                        const std::function<void(std::span<const float>)>& block, std::string& error) {
  std::shared_ptr<const ByteSource> bytes = FileBytes::Open(path, error);
  if (!bytes) {
    error = Printable(path.string()) + ": " + error;
    return false;
  }
  return DecodeBlocks(std::move(bytes), path.string(), started, block, error);
}

AudioLoadResult OpenStreamedClip(const std::filesystem::path& path) {
  const std::string where = Printable(path.string());
  std::string error;
  std::shared_ptr<const ByteSource> bytes = FileBytes::Open(path, error);
  if (!bytes) return {nullptr, where + ": " + error};
  // `bytes` is passed without a move because the clip takes it at the end; this decoder serves
  // only the checks and goes on return.
  std::unique_ptr<SoundFile> file = SoundFile::Open(bytes, {.checkEveryPage = false}, error);
  if (!file) return {nullptr, where + ": " + error};
  // Where the headers' length is exact, its last frame must decode: one seek finds a file cut short
  // (a FLAC file has no end marker of its own) at the same cost for any length of song.
  float last[64];
  // Frames count from 0, so a file of 1000 is probed at 999. An empty file has no last frame and
  // an estimate may point past the real end, so both skip the probe.
  if (file->LengthIsExact() && file->FrameCount() > 0 &&
      !(file->Seek(file->FrameCount() - 1) && file->Read(last, 1) == 1))
    return {nullptr, where + ": truncated: the headers promise " + std::to_string(file->FrameCount()) +
                         " frames but the last of them cannot be decoded; export or encode it again"};
  return {std::make_shared<AudioClip>(path.stem().string(), file->Channels(), file->Frequency(), file->FrameCount(),
                                      std::move(bytes)),
          {}};
}

int16_t ToPcm16(float sample) {
  // NaN would pass through clamp unchanged, and lrint has no defined result for it.
  if (!(sample == sample)) return 0;  // NaN
  // Clamping follows scaling because 1.0 becomes 32768, one more than int16_t holds, and is cut to
  // 32767; -1.0 fits exactly as -32768.
  const float scaled = std::clamp(sample * 32768.0f, -32768.0f, 32767.0f);
  return static_cast<int16_t>(std::lrint(scaled));
}

bool WriteWav16(const AudioClip& clip, const std::filesystem::path& path, std::string& error) {
  // A streamed clip's Samples() is empty, so the WAV would otherwise hold no audio.
  if (clip.IsStreamed()) {
    error = Printable(path.string()) + ": cannot write a streamed clip; decode it first";
    return false;
  }
  Wav16Writer out;
  return out.Open(path, clip.Channels(), clip.Frequency(), error) && out.Write(clip.Samples(), error) && out.Close(error);
}

}  // namespace engine
