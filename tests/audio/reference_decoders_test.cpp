// What the game plays from each compressed format is, sample for sample, what the format's
// reference decoder writes as 16-bit PCM. The fixtures are encoded here by libsndfile; the
// reference decoders are the Debian command-line tools (vorbis-tools, flac, opus-tools, mpg123).
// Built with the browser's decoders (VELMORA_SHARED_DECODERS), the game rounds as the browser does,
// not as Debian's fast-math builds behind the tools: the lossy formats may then be one 16-bit step
// off on a few samples, never more. scripts/web/pcm-check.sh holds the game to the browser exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "audio/AudioTestFiles.h"
#include "engine/audio/AudioDecoder.h"

namespace {

using namespace audio_test;

struct Reference {
  const char* label;
  int format;
  int rate;
  const char* file;
  const char* tool;     // checked with `command -v`
  const char* command;  // {in} and {out} are replaced
  std::vector<float> (*samples)(int frames, int rate) = StereoTones;
};

// Square waves at full scale: lossy codecs ring well past 1.0 on their edges, which is where a
// decoder's clipping shows.
std::vector<float> LoudSquares(int frames, int rate) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    out[2 * i] = (i * 2 * 110 / rate) % 2 ? -0.99f : 0.99f;
    out[2 * i + 1] = (i * 2 * 165 / rate) % 2 ? -0.99f : 0.99f;
  }
  return out;
}

std::string Replace(std::string text, const std::string& key, const std::string& value) {
  for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
  return text;
}

std::vector<short> ReadPcm16(const std::filesystem::path& path, SF_INFO& info) {
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return {};
  std::vector<short> values(static_cast<size_t>(info.frames) * info.channels);
  sf_readf_short(file, values.data(), info.frames);
  sf_close(file);
  return values;
}

TEST(ReferenceDecoders, SixteenBitOutputIsBitExact) {
  const std::vector<Reference> cases = {
      {"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, "in.ogg", "oggdec", "oggdec -Q -o {out} {in}"},
      {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, "in.flac", "flac", "flac -d -s -f -o {out} {in}"},
      {"Ogg Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, "in.opus", "opusdec",
       "opusdec --quiet --rate 48000 --no-dither {in} {out}"},
      {"Ogg Opus, loud", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, "loud.opus", "opusdec",
       "opusdec --quiet --rate 48000 --no-dither {in} {out}", LoudSquares},
      {"MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, "in.mp3", "mpg123", "mpg123 -q -w {out} {in}"},
  };
  ScratchFolder folder("reference");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (std::system((std::string("command -v ") + c.tool + " >/dev/null 2>&1").c_str()) != 0) {
      ADD_FAILURE() << c.tool << " is not installed (scripts/install-deps.sh installs it)";
      continue;
    }
    const auto in = folder.path() / c.file;
    const auto ref = folder.path() / (std::string(c.file) + ".ref.wav");
    ASSERT_TRUE(WriteSndfile(in, c.format, c.samples(c.rate * 3 / 2, c.rate), 2, c.rate));
    const std::string command = Replace(Replace(c.command, "{in}", in.string()), "{out}", ref.string()) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    SF_INFO refInfo{};
    const std::vector<short> expected = ReadPcm16(ref, refInfo);
    const auto ours = engine::LoadAudioClip(in);
    ASSERT_TRUE(ours) << ours.error;
    EXPECT_EQ(ours.clip->Frequency(), refInfo.samplerate);
    EXPECT_EQ(ours.clip->Channels(), refInfo.channels);
    ASSERT_EQ(ours.clip->Samples().size(), expected.size());
    size_t differing = 0;
    int furthest = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      const int step = std::abs(engine::ToPcm16(ours.clip->Samples()[i]) - expected[i]);
      differing += step != 0;
      furthest = std::max(furthest, step);
    }
    const bool lossless = (c.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
    if (VELMORA_SHARED_DECODERS && !lossless) {
      EXPECT_LE(furthest, 1) << differing << " of " << expected.size() << " samples differ";
      EXPECT_LT(differing, expected.size() / 100) << "of " << expected.size() << " samples";
    } else {
      EXPECT_EQ(differing, 0u) << "of " << expected.size() << " samples";
    }
  }
}

}  // namespace
