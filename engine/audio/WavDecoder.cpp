/*
 * Walks the chunks of a RIFF WAVE file, remembers the fmt chunk, and converts the first data chunk
 * to floats, at which point it returns. Other chunks are skipped by their declared size. The
 * format is judged when the data chunk is reached, so fmt has to come before it. Sizes from the
 * file are compared with the bytes that remain before anything is read through them.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>
#include <limits>
#include <string>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Built from single bytes, so neither the host's byte order nor the alignment of p matters.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Widened before the shift, because a top byte of 128 or more shifted by 24 would not fit in an
  // int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

AudioLoadResult Fail(std::string_view name, const std::string& problem) {
  return {nullptr, std::string(name) + ": " + problem};
}

struct Format {
  uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
  int blockAlign = 0;
};

}  // namespace

bool LooksLikeWav(std::span<const uint8_t> bytes) {
  // Bytes 4 to 7 hold the RIFF size, which is not compared with the real length.
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

AudioLoadResult DecodeWav(std::span<const uint8_t> bytes, std::string_view name, std::string clipName) {
  const char* reexport = "; export it again as 16-bit PCM or 32-bit float WAV";
  if (bytes.size() < 12) return Fail(name, std::string("truncated: the RIFF header is incomplete") + reexport);
  if (!LooksLikeWav(bytes)) return Fail(name, std::string("malformed: not a RIFF WAVE file") + reexport);

  Format format;
  bool haveFormat = false;
  // The chunks start after "RIFF", the size and "WAVE", 4 bytes each.
  size_t offset = 12;
  while (offset < bytes.size()) {
    if (bytes.size() - offset < 8)
      return Fail(name, "truncated: chunk header at byte " + std::to_string(offset) + " is incomplete" + reexport);
    const uint8_t* header = bytes.data() + offset;
    const std::string id(reinterpret_cast<const char*>(header), 4);
    // Held in 64 bits so that adding the offset and padding to a size near 2^32 cannot wrap.
    const uint64_t size = U32(header + 4);
    const size_t body = offset + 8;
    const size_t available = bytes.size() - body;

    if (id == "fmt ") {
      if (size < 16 || available < 16)
        return Fail(name, std::string(available < 16 ? "truncated" : "malformed") + ": the fmt chunk is shorter than 16 bytes" + reexport);
      const uint8_t* f = bytes.data() + body;
      format.tag = U16(f);
      format.channels = U16(f + 2);
      // Capped at the largest int, so a huge declared rate does not turn negative in the cast.
      format.rate = static_cast<int>(std::min<uint32_t>(U32(f + 4), std::numeric_limits<int>::max()));
      format.blockAlign = U16(f + 12);
      format.bits = U16(f + 14);
      if (format.tag == kFormatExtensible) {
        if (size < 40 || available < 40) return Fail(name, "malformed: WAVE_FORMAT_EXTENSIBLE fmt chunk is shorter than 40 bytes" + std::string(reexport));
        format.tag = U16(f + 24);  // first two bytes of the sub-format GUID carry the plain format tag
      }
      haveFormat = true;
    } else if (id == "data") {
      // Without the format there is no way to tell how wide a sample is or how many make a frame.
      if (!haveFormat) return Fail(name, std::string("malformed: the data chunk comes before the fmt chunk") + reexport);
      if (format.tag != kFormatPcm && format.tag != kFormatFloat)
        return Fail(name, "unsupported: WAV format tag " + std::to_string(format.tag) +
                              " (only PCM and IEEE float are read)" + reexport);
      if (format.tag == kFormatPcm && format.bits != 16)
        return Fail(name, "unsupported: " + std::to_string(format.bits) + "-bit PCM (only 16-bit PCM is read)" + reexport);
      if (format.tag == kFormatFloat && format.bits != 32)
        return Fail(name, "unsupported: " + std::to_string(format.bits) + "-bit float (only 32-bit float is read)" + reexport);
      // Zero channels must be turned away before the modulo by frameBytes and the division by
      // channels.
      if (format.channels <= 0 || format.rate <= 0)
        return Fail(name, "malformed: fmt chunk declares " + std::to_string(format.channels) + " channels at " +
                              std::to_string(format.rate) + " Hz" + reexport);
      const int bytesPerSample = format.bits / 8;
      const size_t frameBytes = static_cast<size_t>(bytesPerSample) * format.channels;
      if (size > available)
        return Fail(name, "truncated: the data chunk declares " + std::to_string(size) + " bytes but only " +
                              std::to_string(available) + " follow" + reexport);
      // In 16-bit stereo a frame is 4 bytes, so 4000 bytes pass and 4002 are refused.
      if (size % frameBytes != 0)
        return Fail(name, "malformed: the data chunk holds " + std::to_string(size) + " bytes, not a whole number of " +
                              std::to_string(frameBytes) + "-byte frames" + reexport);
      const size_t count = size / bytesPerSample;
      // Keeps the AudioClip constructor from throwing on the frame count.
      if (count / format.channels > static_cast<size_t>(std::numeric_limits<int>::max()))
        return Fail(name, "unsupported: longer than 2^31 frames");
      std::vector<float> samples(count);
      const uint8_t* d = bytes.data() + body;
      if (format.tag == kFormatPcm) {
        // The cast to int16_t restores the sign. Dividing by 32768 maps -32768 to exactly -1 and
        // 32767 to just under 1.
        for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(U16(d + 2 * i)) / 32768.0f;
      } else {
        for (size_t i = 0; i < count; ++i) {
          const uint32_t bits = U32(d + 4 * i);
          float value;
          // Copies the bit pattern into the float; a cast would convert the integer's value
          // instead. Float samples are kept as they are, with no clamping.
          std::memcpy(&value, &bits, sizeof value);
          samples[i] = value;
        }
      }
      return {std::make_shared<AudioClip>(std::move(clipName), format.channels, format.rate, std::move(samples)), {}};
    }
    // Chunks are padded to an even size.
    const uint64_t next = body + size + (size & 1);
    if (next > bytes.size()) {
      return Fail(name, "truncated: chunk '" + id + "' at byte " + std::to_string(offset) + " runs past the end of the file" + reexport);
    }
    offset = static_cast<size_t>(next);
  }
  // Reached when the chunks run out with no data chunk among them, since that one returns from
  // inside the loop.
  return Fail(name, std::string(haveFormat ? "truncated: no data chunk" : "malformed: no fmt chunk") + reexport);
}

}  // namespace engine
