/*
 * Decodes an Ogg Vorbis file held in memory in two passes. CheckPages first walks the container
 * page by page and returns an empty string when it finds no problem; then stb_vorbis decodes the
 * same bytes in chunks into one interleaved buffer, which moves into the clip. The decoder handle
 * is owned by DecodeOggVorbis and has to be closed on each path after it opens.
 */
#include "engine/audio/OggVorbisDecoder.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

constexpr uint8_t kPageBeginsStream = 0x02;
constexpr uint8_t kPageEndsStream = 0x04;
constexpr size_t kPageHeaderBytes = 27;
const char* kReexport = "; encode it again as Ogg Vorbis";

AudioLoadResult Fail(std::string_view name, const std::string& problem) {
  return {nullptr, std::string(name) + ": " + problem + kReexport};
}

// Walks the Ogg pages. A file whose last page does not close the stream, or whose last page is cut
// short, has lost its end; stb_vorbis would decode it to a shorter clip without a word.
std::string CheckPages(std::span<const uint8_t> bytes) {
  size_t offset = 0;
  bool sawEnd = false;
  int pages = 0;
  while (offset < bytes.size()) {
    // The loop condition keeps offset below the size, so this subtraction cannot wrap. The header
    // must be complete before its fields are read.
    if (bytes.size() - offset < kPageHeaderBytes) return "truncated: page header at byte " + std::to_string(offset) + " is cut off";
    const uint8_t* page = bytes.data() + offset;
    if (std::memcmp(page, "OggS", 4) != 0)
      return "malformed: no Ogg page at byte " + std::to_string(offset) + " (damaged or not an Ogg file)";
    if (page[4] != 0) return "unsupported: Ogg version " + std::to_string(page[4]);
    const uint8_t flags = page[5];
    const size_t segments = page[26];
    if (bytes.size() - offset < kPageHeaderBytes + segments) return "truncated: page at byte " + std::to_string(offset) + " is cut off";
    size_t body = 0;
    // The segment table follows the 27-byte header with one length byte per segment. Two segments
    // of 255 and 45 give a body of 300 and a page of 27 + 2 + 300 = 329 bytes.
    for (size_t i = 0; i < segments; ++i) body += page[kPageHeaderBytes + i];
    const size_t total = kPageHeaderBytes + segments + body;
    if (bytes.size() - offset < total) return "truncated: page at byte " + std::to_string(offset) + " is cut off";
    if (pages == 0) {
      if (!(flags & kPageBeginsStream)) return "malformed: the first page does not begin a stream";
      const uint8_t* packet = page + kPageHeaderBytes + segments;
      // The first Vorbis packet opens with the type byte 1 and the six letters "vorbis", hence at
      // least 7 bytes.
      if (body < 7 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0)
        return "unsupported: the Ogg stream is not Vorbis (Opus, FLAC and others are not read)";
    }
    // Overwritten on each page, so after the loop it tells about the last page alone.
    sawEnd = (flags & kPageEndsStream) != 0;
    offset += total;
    ++pages;
  }
  if (!sawEnd) return "truncated: the stream stops before its last page";
  return {};
}

}  // namespace

bool LooksLikeOgg(std::span<const uint8_t> bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0; }

AudioLoadResult DecodeOggVorbis(std::span<const uint8_t> bytes, std::string_view name, std::string clipName) {
  // The decoder takes the length as an int, so this must hold before the cast below.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return Fail(name, "unsupported: larger than 2 GiB");
  if (std::string problem = CheckPages(bytes); !problem.empty()) return Fail(name, problem);

  int error = 0;
  stb_vorbis* decoder = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (!decoder) return Fail(name, "malformed: the Vorbis headers cannot be read (decoder error " + std::to_string(error) + ")");
  const stb_vorbis_info info = stb_vorbis_get_info(decoder);
  const int channels = info.channels;
  const int rate = static_cast<int>(info.sample_rate);
  if (channels <= 0 || rate <= 0) {
    stb_vorbis_close(decoder);
    return Fail(name, "malformed: the stream declares " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz");
  }

  std::vector<float> samples;
  // This just saves reallocations; the decode loop decides how many samples there are.
  samples.reserve(static_cast<size_t>(stb_vorbis_stream_length_in_samples(decoder)) * channels);
  constexpr int kChunkFrames = 4096;
  std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * channels);
  for (;;) {
    // The last argument counts floats, but the result counts frames per channel: in stereo the
    // buffer holds 8192 floats and a full read returns at most 4096. Zero ends the loop.
    const int frames = stb_vorbis_get_samples_float_interleaved(decoder, channels, chunk.data(), static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(frames) * channels);
  }
  stb_vorbis_close(decoder);
  // Checked here because the AudioClip constructor would throw, while this function reports
  // problems as a result.
  if (samples.size() / channels > static_cast<size_t>(std::numeric_limits<int>::max()))
    return Fail(name, "unsupported: longer than 2^31 frames");
  return {std::make_shared<AudioClip>(std::move(clipName), channels, rate, std::move(samples)), {}};
}

}  // namespace engine
