// Crafted headers: each edit of a tiny generated file is refused with one line naming the file,
// never a crash, and no allocation the file's size cannot justify, both when the file is decoded
// whole and when it is opened for streaming.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "audio/AudioTestFiles.h"
#include "engine/audio/AudioDecoder.h"

namespace {

using namespace audio_test;
using Bytes = std::vector<uint8_t>;

// The Ogg page checksum, one bit at a time: highest bit first, starting from 0 and with no final
// inversion. The common zlib CRC-32 uses the same polynomial but reflects and inverts, so it
// cannot stand in for this.
uint32_t OggCrc(const uint8_t* data, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint32_t>(data[i]) << 24;
    for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

// Offsets of every page, for edits that keep the file's checksums right (so the decoder itself
// meets the edit, not the page check that would drop a damaged page).
std::vector<size_t> Pages(const Bytes& b) {
  std::vector<size_t> pages;
  for (size_t at = 0; at + 27 <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0;) {
    pages.push_back(at);
    // A page is a 27-byte header, a table with one size byte per segment (their number is in byte
    // 26) and the body those sizes add up to. A page with one 30-byte segment takes 27 + 1 + 30 =
    // 58 bytes, so the next starts 58 further on.
    size_t body = 0;
    for (size_t i = 0; i < b[at + 26]; ++i) body += b[at + 27 + i];
    at += 27 + b[at + 26] + body;
  }
  return pages;
}

// Call this after an edit: it gives each page a checksum that matches its new bytes. Page sizes
// are read from the bytes themselves, so the edit must leave the page headers and segment tables
// intact.
void Reseal(Bytes& b) {
  const auto pages = Pages(b);
  for (size_t p = 0; p < pages.size(); ++p) {
    const size_t at = pages[p], end = p + 1 < pages.size() ? pages[p + 1] : b.size();
    // The checksum is defined over the page with its own four bytes, 22 to 25, set to zero, so
    // they are cleared before the sum is taken.
    std::memset(&b[at + 22], 0, 4);
    const uint32_t crc = OggCrc(&b[at], end - at);
    for (int i = 0; i < 4; ++i) b[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
  }
}

// Overwrites four bytes in place, lowest first, where Put32 appends; `at` + 4 must lie within the
// buffer.
void Put32At(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Gives b.size() when the text is absent.
size_t Find(const Bytes& b, const std::string& text) {
  const auto it = std::search(b.begin(), b.end(), text.begin(), text.end());
  return static_cast<size_t>(it - b.begin());
}

struct Edit {
  const char* label;
  std::function<void(Bytes&)> apply;
  const char* expected;  // fragment of the message
};

// Tries the same bytes from memory and then from disk. The path serves as the label for the first,
// so both messages must begin with it. The expected fragment is only required of the whole decode;
// streaming may word its refusal differently.
void ExpectRefused(const Bytes& bytes, const std::filesystem::path& path, const Edit& edit) {
  SCOPED_TRACE(edit.label);
  const auto whole = engine::DecodeAudio(bytes, path.string());
  EXPECT_FALSE(whole);
  EXPECT_EQ(whole.error.find(path.string() + ": "), 0u) << whole.error;
  EXPECT_NE(whole.error.find(edit.expected), std::string::npos) << whole.error;
  EXPECT_EQ(whole.error.find_first_of("\r\n"), std::string::npos) << whole.error;

  WriteBytes(path, bytes);
  const auto streamed = engine::OpenStreamedClip(path);
  EXPECT_FALSE(streamed);
  EXPECT_EQ(streamed.error.find(path.string() + ": "), 0u) << streamed.error;
  EXPECT_EQ(streamed.error.find_first_of("\r\n"), std::string::npos) << streamed.error;
}

TEST(CraftedHeaders, OggVorbisEditsAreRefusedInOneLine) {
  ScratchFolder folder("crafted-ogg");
  const auto original = folder.path() / "tiny.ogg";
  ASSERT_TRUE(WriteSndfile(original, SF_FORMAT_OGG | SF_FORMAT_VORBIS, StereoTones(8000, 8000), 2, 8000));
  const Bytes tiny = ReadBytes(original);
  ASSERT_TRUE(engine::DecodeAudio(tiny, "tiny.ogg")) << "the unedited file decodes";
  const size_t comment = Find(tiny, "\x03vorbis");
  ASSERT_LT(comment, tiny.size());
  // The comment packet opens with a type byte and "vorbis", 7 bytes in all. Then come the vendor
  // string's length in 4 bytes, the string itself and the 4-byte comment count, hence the two
  // offsets here.
  const size_t vendorLength = comment + 7;
  const uint32_t vendorBytes = tiny[vendorLength] | (tiny[vendorLength + 1] << 8);
  const size_t commentCount = vendorLength + 4 + vendorBytes;
  // Bytes 6 to 13 of a page hold its granule position, lowest byte first. On the last page that is
  // the stream's total length, so a large value promises far more sound than the file could hold.
  auto lastGranule = [](Bytes& b, uint64_t granule) {
    const size_t at = Pages(b).back() + 6;
    for (int i = 0; i < 8; ++i) b[at + i] = static_cast<uint8_t>(granule >> (8 * i));
  };

  // In the identification packet a 4-byte version follows the 7-byte opening, which puts the
  // channel count at offset 11 and the rate at 12.
  const std::vector<Edit> edits = {
      {"comment count 2^32 - 1", [&](Bytes& b) { Put32At(b, commentCount, 0xFFFFFFFFu); }, "malformed"},
      {"comment count 2^31 - 1", [&](Bytes& b) { Put32At(b, commentCount, 0x7FFFFFFFu); }, "malformed"},
      {"vendor length 0x7ffffff0", [&](Bytes& b) { Put32At(b, vendorLength, 0x7ffffff0u); }, "malformed"},
      {"last granule 2^40", [&](Bytes& b) { lastGranule(b, uint64_t{1} << 40); }, "malformed: the last page claims"},
      {"last granule 2^62", [&](Bytes& b) { lastGranule(b, uint64_t{1} << 62); }, "malformed"},
      {"channels 0", [&](Bytes& b) { b[Find(b, "\x01vorbis") + 11] = 0; }, "malformed"},
      {"rate 0", [&](Bytes& b) { Put32At(b, Find(b, "\x01vorbis") + 12, 0); }, "malformed"},
  };
  for (const auto& edit : edits) {
    Bytes bytes = tiny;
    edit.apply(bytes);
    // Without this the changed page would fail its checksum, and the edited field would never be
    // reached.
    Reseal(bytes);
    ExpectRefused(bytes, folder.path() / "crafted.ogg", edit);
  }
  // Cut anywhere: truncated, whole or streamed.
  for (size_t keep : {size_t{30}, tiny.size() / 3, tiny.size() - 1}) {
    // A cut at 30 falls inside the first page, which takes 58 bytes. The cuts keep their checksums
    // as they are, since the file simply ends early.
    ExpectRefused(Bytes(tiny.begin(), tiny.begin() + static_cast<long>(keep)), folder.path() / "cut.ogg",
                  {"cut", nullptr, "truncated"});
  }
}

TEST(CraftedHeaders, WavEditsAreRefusedInOneLine) {
  ScratchFolder folder("crafted-wav");
  const Bytes pcm(400, 0);
  const Bytes wav = WavBytes(1, 2, 44100, 16, pcm);
  // Inserts only an id and a size, with no body, ahead of fmt. The newline and control byte in the
  // id must come out escaped, or the message would break into two lines.
  auto chunkBefore = [](Bytes& b, const std::string& id, uint32_t size) {
    Bytes chunk(id.begin(), id.end());
    Put32(chunk, size);
    b.insert(b.begin() + 12, chunk.begin(), chunk.end());
  };
  // Offsets follow the 44-byte header from WavBytes: fmt size at 16, channels at 22, rate at 24,
  // bits at 34, data size at 40. Sizes near 2^32 also probe the arithmetic: 20 + 0xFFFFFFFF would
  // wrap to 19 in 32 bits and look like a position inside the file.
  const std::vector<Edit> edits = {
      {"chunk id with a newline", [&](Bytes& b) { chunkBefore(b, "a\nb\x01", 0xFFFFFFF0u); }, "chunk 'a\\x0ab\\x01' at byte 12"},
      {"data size 2^32 - 16", [&](Bytes& b) { Put32At(b, 40, 0xFFFFFFF0u); }, "truncated: the data chunk declares 4294967280"},
      {"channels 0", [&](Bytes& b) { b[22] = 0; b[23] = 0; }, "malformed"},
      {"rate 0", [&](Bytes& b) { Put32At(b, 24, 0); }, "malformed"},
      {"bits 0", [&](Bytes& b) { b[34] = 0; }, "unsupported: 0-bit PCM"},
      {"fmt size 2^32 - 1", [&](Bytes& b) { Put32At(b, 16, 0xFFFFFFFFu); }, "truncated"},
  };
  for (const auto& edit : edits) {
    Bytes bytes = wav;
    edit.apply(bytes);
    ExpectRefused(bytes, folder.path() / "crafted.wav", edit);
  }
}

}  // namespace
