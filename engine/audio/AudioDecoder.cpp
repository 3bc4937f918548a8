/*
 * Picks a decoder from the leading bytes and writes clips back out as WAV. Loading from memory and
 * from disk both end in Decode, which differs between them just in the names it gets: the message
 * name and the clip name. Bad input comes back as a null clip with a message.
 */
#include "engine/audio/AudioDecoder.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/OggVorbisDecoder.h"
#include "engine/audio/WavDecoder.h"

namespace engine {

namespace {

AudioLoadResult Decode(std::span<const uint8_t> bytes, std::string_view name, std::string clipName) {
  if (LooksLikeWav(bytes)) return DecodeWav(bytes, name, std::move(clipName));
  if (LooksLikeOgg(bytes)) return DecodeOggVorbis(bytes, name, std::move(clipName));
  // A file that starts with RIFF but fails the WAV test still goes to DecodeWav, whose message is
  // more exact: an 8-byte one is reported as truncated, not as unsupported.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, name, std::move(clipName));
  if (bytes.empty()) return {nullptr, std::string(name) + ": truncated: the file is empty; write the audio again"};
  return {nullptr, std::string(name) + ": unsupported: neither a WAV nor an Ogg Vorbis file; convert it to one of those"};
}

}  // namespace

AudioLoadResult DecodeAudio(std::span<const uint8_t> bytes, std::string_view name) {
  return Decode(bytes, name, std::string(name));
}

AudioLoadResult LoadAudioClip(const std::filesystem::path& path) {
  const std::string where = path.string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return {nullptr, where + ": cannot open: no such file (check the path)"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {nullptr, where + ": cannot open for reading (check its permissions)"};
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {nullptr, where + ": read error"};
  return Decode(bytes, where, path.stem().string());
}

bool WriteWav16(const AudioClip& clip, const std::filesystem::path& path, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = path.string() + ": cannot open for writing";
    return false;
  }
  // Writes the low byte first by shifting, so the file is little-endian on any host.
  auto u16 = [&](uint32_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    out.write(b, 2);
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const uint32_t dataBytes = static_cast<uint32_t>(clip.Samples().size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<uint32_t>(clip.Channels()));
  u32(static_cast<uint32_t>(clip.Frequency()));
  // Bytes per second: 44100 Hz in stereo gives 176400.
  u32(static_cast<uint32_t>(clip.Frequency() * clip.Channels() * 2));
  u16(static_cast<uint32_t>(clip.Channels() * 2));
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (float s : clip.Samples()) {
    const float clamped = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
    // Going through int16_t and uint16_t keeps the two's complement bits: -1.0 becomes -32767, or
    // 0x8001, written as 01 80.
    u16(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(std::lrint(clamped * 32767.0f)))));
  }
  // Flushed before the check, so that a failure to write buffered data is seen here.
  out.flush();
  if (!out) {
    error = path.string() + ": write failed (disk full?)";
    return false;
  }
  return true;
}

}  // namespace engine
