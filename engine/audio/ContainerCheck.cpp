/*
 * Sorts a byte source by its first four bytes into RIFF, Ogg or neither, and reports structural
 * damage as text; an empty string means nothing was found. CheckContainer is the entry. A RIFF
 * file gets one walk over its chunks that ends at the data chunk. An Ogg file has its first page
 * checked, then, if asked, its pages in order, then its last page, and each stage runs only if the
 * one before found nothing. ReadPage does the page arithmetic for all three Ogg stages. No samples
 * are decoded and no state outlives a call.
 */
#include "engine/audio/ContainerCheck.h"

#include <array>
#include <cstring>
#include <vector>

#include "engine/core/Printable.h"

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
const char* kWavAdvice = "; export it again as PCM or float WAV";

// Both readers build little-endian values byte by byte, so the host's byte order and the pointer's
// alignment do not matter: the bytes 44 AC give 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Each byte is widened to unsigned first, because a top byte of 0x80 or more shifted by 24 as an
  // int would reach the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// A source that ends inside the tag counts as no match. Tags can be at most 8 characters long, the
// size of the local buffer.
bool StartsWith(const ByteSource& bytes, int64_t at, const char* tag) {
  const size_t n = std::strlen(tag);
  std::array<char, 8> head{};
  return bytes.ReadAt(at, head.data(), n) == n && std::memcmp(head.data(), tag, n) == 0;
}

std::string CheckWav(const ByteSource& bytes) {
  const int64_t size = bytes.Size();
  if (size < 12) return std::string("truncated: the RIFF header is incomplete") + kWavAdvice;
  if (!StartsWith(bytes, 8, "WAVE")) return std::string("malformed: not a RIFF WAVE file") + kWavAdvice;

  bool haveFormat = false;
  uint16_t tag = 0;
  int channels = 0, bits = 0;
  int64_t rate = 0;
  // The first chunk header follows the 12 bytes of "RIFF", size and "WAVE". The size field in the
  // RIFF header is not consulted; the source's own size is the limit.
  int64_t offset = 12;
  while (offset < size) {
    uint8_t header[8];
    if (bytes.ReadAt(offset, header, 8) < 8)
      return "truncated: chunk header at byte " + std::to_string(offset) + " is incomplete" + kWavAdvice;
    const std::string id = Printable(std::string_view(reinterpret_cast<const char*>(header), 4));
    // Held in 64 bits so that a declared size near 4 GB cannot overflow when offsets are added to
    // it.
    const int64_t chunk = U32(header + 4);
    const int64_t body = offset + 8;
    const int64_t available = size - body;

    if (std::memcmp(header, "fmt ", 4) == 0) {
      uint8_t f[40] = {};
      // At most 40 bytes are read, however large the chunk claims to be. The declared size and the
      // bytes received are both tested below, since a chunk may declare 16 bytes in a file that
      // ends after 10.
      const int64_t got = static_cast<int64_t>(bytes.ReadAt(body, f, std::min<int64_t>(chunk, 40)));
      if (chunk < 16 || got < 16)
        return std::string(available < 16 ? "truncated" : "malformed") + ": the fmt chunk is shorter than 16 bytes" + kWavAdvice;
      tag = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      bits = U16(f + 14);
      if (tag == kFormatExtensible) {
        if (chunk < 40 || got < 40) return std::string("malformed: WAVE_FORMAT_EXTENSIBLE fmt chunk is shorter than 40 bytes") + kWavAdvice;
        tag = U16(f + 24);  // the sub-format GUID starts with the plain format tag
      }
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      // The tests below need the tag, bit depth and channel count, so a fmt chunk must have been
      // parsed by now.
      if (!haveFormat) return std::string("malformed: the data chunk comes before the fmt chunk") + kWavAdvice;
      if (tag != kFormatPcm && tag != kFormatFloat)
        return "unsupported: WAV format tag " + std::to_string(tag) + " (only PCM and IEEE float are read)" + kWavAdvice;
      if (tag == kFormatPcm && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "unsupported: " + std::to_string(bits) + "-bit PCM (8, 16, 24 and 32-bit PCM are read)" + kWavAdvice;
      if (tag == kFormatFloat && bits != 32 && bits != 64)
        return "unsupported: " + std::to_string(bits) + "-bit float (32 and 64-bit float are read)" + kWavAdvice;
      if (channels <= 0 || rate <= 0)
        return "malformed: fmt chunk declares " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz" +
               kWavAdvice;
      // The tests above leave at least 8 bits and one channel, so this is never zero and the
      // remainder below is defined. 16-bit stereo gives 2 * 2 = 4 bytes a frame; a data chunk of
      // 1002 bytes leaves 2 over and is refused.
      const int64_t frameBytes = static_cast<int64_t>(bits / 8) * channels;
      if (chunk > available)
        return "truncated: the data chunk declares " + std::to_string(chunk) + " bytes but only " + std::to_string(available) +
               " follow" + kWavAdvice;
      if (chunk % frameBytes != 0)
        return "malformed: the data chunk holds " + std::to_string(chunk) + " bytes, not a whole number of " +
               std::to_string(frameBytes) + "-byte frames" + kWavAdvice;
      return {};
    }
    // Chunks are padded to an even size.
    const int64_t next = body + chunk + (chunk & 1);
    // A 5-byte chunk at offset 12 has its body at 20 and the next header at 26, pad byte included.
    // Landing exactly on the end is no error here: the loop stops and the return below names the
    // missing chunk. Each pass moves at least 8 bytes on, so even zero-length chunks cannot stall
    // the walk.
    if (next > size)
      return "truncated: chunk '" + id + "' at byte " + std::to_string(offset) + " runs past the end of the file" + kWavAdvice;
    offset = next;
  }
  return std::string(haveFormat ? "truncated: no data chunk" : "malformed: no fmt chunk") + kWavAdvice;
}

constexpr uint8_t kPageBeginsStream = 0x02;
constexpr uint8_t kPageEndsStream = 0x04;
constexpr int64_t kPageHeaderBytes = 27;
const char* kOggAdvice = "; encode it again";

// One Ogg page's header at `offset`: its flags and its total length, or a problem.
struct OggPage {
  uint8_t flags = 0;
  int64_t length = 0;
  std::string problem;
};

// Callers must look at problem before using length, which stays 0 when the header or its segment
// table cannot be read; the walk would not advance on it.
OggPage ReadPage(const ByteSource& bytes, int64_t offset) {
  OggPage page;
  // Room for the longest possible header: 27 fixed bytes and a table of up to 255 entries. Near
  // the end of the file a short read is normal, so the count received is compared with what each
  // step needs.
  std::array<uint8_t, kPageHeaderBytes + 255> head{};
  const size_t got = bytes.ReadAt(offset, head.data(), head.size());
  if (got < static_cast<size_t>(kPageHeaderBytes)) {
    page.problem = "truncated: page header at byte " + std::to_string(offset) + " is cut off";
    return page;
  }
  if (std::memcmp(head.data(), "OggS", 4) != 0) {
    page.problem = "malformed: no Ogg page at byte " + std::to_string(offset) + " (damaged or not an Ogg file)";
    return page;
  }
  if (head[4] != 0) {
    page.problem = "unsupported: Ogg version " + std::to_string(head[4]);
    return page;
  }
  page.flags = head[5];
  const size_t segments = head[26];
  if (got < kPageHeaderBytes + segments) {
    page.problem = "truncated: page at byte " + std::to_string(offset) + " is cut off";
    return page;
  }
  int64_t body = 0;
  // Each table entry is the size of one segment, 0 to 255, and the body is their sum. Entries 255,
  // 255 and 10 give a body of 520 and a page of 27 + 3 + 520 = 550 bytes.
  for (size_t i = 0; i < segments; ++i) body += head[kPageHeaderBytes + i];
  page.length = kPageHeaderBytes + static_cast<int64_t>(segments) + body;
  if (bytes.Size() - offset < page.length) page.problem = "truncated: page at byte " + std::to_string(offset) + " is cut off";
  return page;
}

std::string CheckFirstOggPage(const ByteSource& bytes, ContainerCodec& codec) {
  const OggPage first = ReadPage(bytes, 0);
  if (!first.problem.empty()) return first.problem;
  if (!(first.flags & kPageBeginsStream)) return "malformed: the first page does not begin a stream";
  uint8_t segments = 0;
  // ReadPage has already found this page complete, so the segment count is there to read again.
  // The first packet starts right behind the table.
  bytes.ReadAt(26, &segments, 1);
  uint8_t packet[8] = {};
  const size_t got = bytes.ReadAt(kPageHeaderBytes + segments, packet, sizeof packet);
  const bool vorbis = got >= 7 && packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0;
  const bool opus = got >= 8 && std::memcmp(packet, "OpusHead", 8) == 0;
  if (!vorbis && !opus) return "unsupported: the Ogg stream is neither Vorbis nor Opus (other codecs are not read)";
  codec = vorbis ? ContainerCodec::Vorbis : ContainerCodec::Opus;
  return {};
}

std::string WalkOggPages(const ByteSource& bytes) {
  int64_t offset = 0;
  bool sawEnd = false;
  while (offset < bytes.Size()) {
    const OggPage page = ReadPage(bytes, offset);
    if (!page.problem.empty()) return page.problem;
    // Overwritten by each page, so after the loop it tells about the last page alone; an end flag
    // on an earlier page does not count.
    sawEnd = (page.flags & kPageEndsStream) != 0;
    offset += page.length;
  }
  if (!sawEnd) return "truncated: the stream stops before its last page";
  return {};
}

// The last page must end exactly at the end of the file and close the stream. Pages are at most
// 65,307 bytes, so the last one starts within that distance of the end.
std::string CheckLastOggPage(const ByteSource& bytes) {
  constexpr int64_t kLongestPage = kPageHeaderBytes + 255 + 255 * 255;
  const int64_t size = bytes.Size();
  const int64_t from = std::max<int64_t>(0, size - kLongestPage);
  std::vector<uint8_t> tail(static_cast<size_t>(size - from));
  tail.resize(bytes.ReadAt(from, tail.data(), tail.size()));
  if (tail.size() < 4) return "truncated: the last page is cut off";
  // Searches backwards from the last place where four bytes fit. The index is unsigned, so the
  // loop leaves through the break at 0 rather than by a condition that could never turn false.
  for (size_t i = tail.size() - 4;; --i) {
    if (std::memcmp(tail.data() + i, "OggS", 4) == 0) {
      const int64_t at = from + static_cast<int64_t>(i);
      const OggPage page = ReadPage(bytes, at);
      // "OggS" can also occur by chance inside packet data. A match is taken as the last page only
      // if it parses and ends exactly at the end of the file; otherwise the search goes on towards
      // the front.
      if (page.problem.empty() && at + page.length == size) {
        if (!(page.flags & kPageEndsStream)) return "truncated: the stream stops before its last page";
        uint8_t field[8];
        bytes.ReadAt(at + 6, field, 8);
        uint64_t granule = 0;
        // The granule position is little-endian, so the highest byte goes in first. The test that
        // follows divides it instead of multiplying the size, which cannot overflow.
        for (int b = 7; b >= 0; --b) granule = (granule << 8) | field[b];
        // All ones: no packet ends on the page. Anything else counts the stream's frames.
        if (granule != ~uint64_t{0} && granule / kMaxFramesPerByte > static_cast<uint64_t>(size))
          return "malformed: the last page claims " + std::to_string(granule) + " frames, more than a file of " +
                 std::to_string(size) + " bytes can hold";
        return {};
      }
    }
    if (i == 0) break;
  }
  return "truncated: the last page is cut off";
}

}  // namespace

// A source that is neither RIFF nor Ogg comes back as Other with no problem, which leaves the
// verdict to the decoder. The last page is checked even after a full walk, because only that step
// weighs the claimed frame count. Ogg advice is added once here, whereas CheckWav adds its own to
// each message.
ContainerReport CheckContainer(const ByteSource& bytes, bool walkEveryPage) {
  ContainerReport report;
  if (StartsWith(bytes, 0, "RIFF")) {
    report.kind = ContainerKind::Wav;
    report.problem = CheckWav(bytes);
  } else if (StartsWith(bytes, 0, "OggS")) {
    report.kind = ContainerKind::Ogg;
    report.problem = CheckFirstOggPage(bytes, report.codec);
    if (report.problem.empty() && walkEveryPage) report.problem = WalkOggPages(bytes);
    if (report.problem.empty()) report.problem = CheckLastOggPage(bytes);
    if (!report.problem.empty()) report.problem += kOggAdvice;
  }
  return report;
}

}  // namespace engine
