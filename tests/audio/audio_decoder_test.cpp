/*
 * Checks audio decoding against files built on the spot: WAV bytes laid out by hand, Ogg Vorbis
 * from the song generator's encoder and FLAC from libsndfile. Good files must come back with the
 * right channels, rate, length and samples; cut, damaged or unsupported ones must give no clip and
 * an error that names the file and the cause. Some tests decode bytes in memory under a made-up
 * name, others load from disk. The Ogg tests share a fixture that encodes a fresh tone before each
 * of them, and the failure cases then edit a copy of its bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "audio/AudioTestFiles.h"
#include "engine/audio/AudioDecoder.h"
#include "tools/songgen/OggVorbisWriter.h"

namespace {

using namespace audio_test;

TEST(WavDecoding, SixteenBitPcmRoundTripsThroughTheWriter) {
  ScratchFolder folder("wav16");
  const auto samples = Sine(441, 1000, 22050, 2);
  engine::AudioClip clip("tone", 2, 22050, samples);
  std::string error;
  ASSERT_TRUE(engine::WriteWav16(clip, folder.path() / "tone.wav", error)) << error;

  const auto loaded = engine::LoadAudioClip(folder.path() / "tone.wav");
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded.clip->Name(), "tone");
  EXPECT_EQ(loaded.clip->Channels(), 2);
  EXPECT_EQ(loaded.clip->Frequency(), 22050);
  EXPECT_EQ(loaded.clip->FrameCount(), 1000);
  // The tolerance is two steps of 16-bit audio (1/32768 each), which leaves room for rounding on
  // the way out and back. Interleaved stereo puts frame i of channel 1 at index 2i + 1.
  for (int i = 0; i < 1000; i += 37) EXPECT_NEAR(loaded.clip->Sample(i, 1), samples[static_cast<size_t>(i) * 2 + 1], 1.0 / 16384);
}

TEST(WavDecoding, ReadsFloat32AndIgnoresUnknownChunks) {
  const std::vector<float> values = {0.25f, -0.5f, 1.0f, -1.0f, 0.125f, 0.0f};
  std::vector<uint8_t> data(values.size() * 4);
  std::memcpy(data.data(), values.data(), data.size());
  // Format tag 3 is IEEE float, so the bytes of `values` go into the data chunk unchanged and must
  // come back without rescaling.
  auto bytes = WavBytes(3, 1, 48000, 32, data);
  // A "LIST" chunk of odd size before fmt: the decoder must skip it and its pad byte.
  std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Byte 12 is the first chunk position, after "RIFF", its size and "WAVE". The inserted chunk
  // declares 3 bytes but takes 12 in all: 8 of header, 3 of body and 1 of padding, because RIFF
  // chunks start on even offsets. A reader that missed the pad would look for "fmt " one byte
  // early.
  bytes.insert(bytes.begin() + 12, list.begin(), list.end());

  const auto loaded = engine::DecodeAudio(bytes, "float.wav");
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded.clip->Frequency(), 48000);
  ASSERT_EQ(loaded.clip->FrameCount(), 6);
  for (size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(loaded.clip->Samples()[i], values[i]);
}

struct BrokenAudio {
  const char* label;
  std::vector<uint8_t> bytes;
  const char* expected;  // fragment of the message
};

TEST(AudioDecoding, BrokenFilesGiveOneClearMessageNamingTheFile) {
  const std::vector<uint8_t> pcm(400, 0);
  auto cut = WavBytes(1, 2, 44100, 16, pcm);
  cut.resize(cut.size() - 100);  // data chunk claims 400 bytes, 300 remain
  auto oneByteShort = WavBytes(1, 2, 44100, 16, pcm);
  oneByteShort.pop_back();
  // A stereo 16-bit frame takes 4 bytes, so 402 bytes are 100 frames and 2 bytes over. The
  // declared size matches what follows, so this is malformed and not truncated.
  auto oddData = WavBytes(1, 2, 44100, 16, std::vector<uint8_t>(402, 0));
  auto headerOnly = WavBytes(1, 1, 44100, 16, pcm);
  // 20 bytes end right after the fmt chunk's size field: 16 bytes of format are promised and none
  // follow.
  headerOnly.resize(20);
  const std::vector<BrokenAudio> cases = {
      {"empty", {}, "truncated"},
      {"cut data chunk", cut, "truncated: the data chunk declares 400 bytes but only 300 follow"},
      {"data chunk one byte short", oneByteShort, "truncated: the data chunk declares 400 bytes but only 399 follow"},
      {"header only", headerOnly, "truncated"},
      {"12-bit", WavBytes(1, 1, 44100, 12, std::vector<uint8_t>(300, 0)), "unsupported: 12-bit PCM"},
      {"ADPCM", WavBytes(2, 1, 44100, 4, pcm), "unsupported: WAV format tag 2"},
      {"half a frame", oddData, "malformed: the data chunk holds 402 bytes"},
      {"zero channels", WavBytes(1, 0, 44100, 16, pcm), "malformed"},
      {"text file", {'h', 'e', 'l', 'l', 'o', '\n'}, "unsupported: not an audio file this game reads"},
      {"neither vorbis nor opus", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 7,
                      0x80, 't', 'h', 'e', 'o', 'r', 'a'}, "unsupported: the Ogg stream is neither Vorbis nor Opus"},
  };
  for (const auto& c : cases) {
    // The name is only a label for the message here, as the bytes come from memory. Its .bin
    // ending is the same for each case, so it gives no hint of the format.
    const auto result = engine::DecodeAudio(c.bytes, "Songs/x/music.bin");
    EXPECT_FALSE(result) << c.label;
    EXPECT_NE(result.error.find("Songs/x/music.bin: "), std::string::npos) << c.label << ": " << result.error;
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.label << ": " << result.error;
  }
  const auto missing = engine::LoadAudioClip("/nonexistent/velmora/music.ogg");
  EXPECT_NE(missing.error.find("/nonexistent/velmora/music.ogg: cannot open"), std::string::npos) << missing.error;
}

class OggDecoding : public ::testing::Test {
 protected:
  // Runs before each test, after folder_ has been constructed, so every test starts from its own
  // newly encoded file. The two sides carry different pitches so that swapped channels show.
  void SetUp() override {
    // Half a second of a 1 kHz tone on the left and 500 Hz on the right, encoded with libvorbisenc.
    constexpr int kRate = 44100, kFrames = 22050;
    std::vector<float> stereo(kFrames * 2);
    const auto left = Sine(1000, kFrames, kRate, 1), right = Sine(500, kFrames, kRate, 1);
    for (int i = 0; i < kFrames; ++i) {
      stereo[2 * static_cast<size_t>(i)] = left[static_cast<size_t>(i)];
      stereo[2 * static_cast<size_t>(i) + 1] = right[static_cast<size_t>(i)];
    }
    std::string error;
    ASSERT_TRUE(songgen::WriteOggVorbis(path(), stereo, 2, kRate, 0.5f, "tone", error)) << error;
  }
  std::filesystem::path path() const { return folder_.path() / "tone.ogg"; }
  ScratchFolder folder_{"ogg"};
};

// Counts sign changes between neighbouring samples from `from` up to but not including `to`; zero
// counts as positive. A sine changes sign twice a period, so 1000 Hz over 8820 frames at 44100 Hz
// (0.2 s) gives about 400, and the ends of the range can shift that by a few.
int ZeroCrossings(const engine::AudioClip& clip, int channel, int from, int to) {
  int crossings = 0;
  for (int i = from + 1; i < to; ++i) crossings += (clip.Sample(i - 1, channel) < 0) != (clip.Sample(i, channel) < 0);
  return crossings;
}

TEST_F(OggDecoding, DecodesLengthChannelsAndPitch) {
  const auto loaded = engine::LoadAudioClip(path());
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded.clip->Channels(), 2);
  EXPECT_EQ(loaded.clip->Frequency(), 44100);
  EXPECT_EQ(loaded.clip->FrameCount(), 22050);  // Vorbis keeps the exact length
  // Over 0.2 s in the middle: 1 kHz crosses zero ~400 times, 500 Hz ~200 times.
  EXPECT_NEAR(ZeroCrossings(*loaded.clip, 0, 4410, 13230), 400, 4);
  EXPECT_NEAR(ZeroCrossings(*loaded.clip, 1, 4410, 13230), 200, 4);
  float peak = 0;
  for (float s : loaded.clip->Samples()) peak = std::max(peak, std::abs(s));
  // 0.5 is the default level of Sine. Vorbis is lossy, so the peak is only held to within a tenth
  // of that.
  EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST_F(OggDecoding, ACutOffFileIsReportedAsTruncated) {
  auto bytes = ReadBytes(path());
  // Half the file loses much of the sound; one byte less only leaves the last page incomplete.
  // Both must be reported the same way, so a nearly whole file is not accepted.
  for (size_t keep : {bytes.size() / 2, bytes.size() - 1}) {
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(keep));
    const auto result = engine::DecodeAudio(cut, "tone.ogg");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("tone.ogg: truncated"), std::string::npos) << result.error;
  }
}

TEST_F(OggDecoding, DamagedBytesInsideTheStreamAreMalformed) {
  auto bytes = ReadBytes(path());
  const std::string garbage = "this is not an ogg page";
  // The text is inserted, not written over anything, so the original ending is still there and the
  // error has to be malformed, not truncated.
  bytes.insert(bytes.begin() + 200, garbage.begin(), garbage.end());
  const auto result = engine::DecodeAudio(bytes, "tone.ogg");
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("tone.ogg: malformed"), std::string::npos) << result.error;
}

// FLAC has no end marker: only the frame count in its STREAMINFO header says the file is whole.
// libsndfile stops at the count it reads there, so a count above what the frames hold is the cut.
TEST(FlacDecoding, AHeaderThatPromisesMoreFramesThanTheFileHoldsIsTruncated) {
  constexpr int kFrames = 4410;
  ScratchFolder folder("flac-count");
  const auto path = folder.path() / "tone.flac";
  ASSERT_TRUE(WriteSndfile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, Sine(441, kFrames, 44100, 1), 1, 44100));
  const auto whole = ReadBytes(path);
  // "fLaC", a 4-byte block header, then STREAMINFO: its 36-bit sample count ends byte 25 of the file.
  ASSERT_GE(whole.size(), 26u);
  uint64_t field = 0;
  // Bytes 18 to 25, big-endian, pack the sample rate (20 bits), channels (3), bits per sample (5)
  // and the 36-bit frame count. The mask keeps the count, and the assertion below proves the
  // offsets before anything is edited.
  for (size_t i = 18; i < 26; ++i) field = (field << 8) | whole[i];
  ASSERT_EQ(field & 0xFFFFFFFFFull, static_cast<uint64_t>(kFrames));
  // 0 is the control: the rewritten file must still load, which shows that the rewrite itself does
  // no harm. 1 shows that even a single absent frame counts; its message reads 4411 promised, 4410
  // held.
  for (const int extra : {0, 1, 2, 1000}) {
    SCOPED_TRACE(extra);
    auto bytes = whole;
    // Adding to the whole 64-bit field is enough: 4410 + 1000 stays far inside 36 bits, so nothing
    // carries into the bits per sample above it.
    uint64_t promised = field + static_cast<uint64_t>(extra);
    // Writes the field back from its lowest byte: i is 25 on the first pass and 18 on the last,
    // since the decrement happens inside the test.
    for (size_t i = 26; i-- > 18; promised >>= 8) bytes[i] = static_cast<uint8_t>(promised & 0xFF);
    WriteBytes(path, bytes);
    const auto loaded = engine::LoadAudioClip(path);
    if (extra == 0) {
      ASSERT_TRUE(loaded) << loaded.error;
      EXPECT_EQ(loaded.clip->FrameCount(), kFrames);
      continue;
    }
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("truncated: the headers promise " + std::to_string(kFrames + extra) +
                                " frames but the file holds " + std::to_string(kFrames)),
              std::string::npos)
        << loaded.error;
  }
}

}  // namespace
