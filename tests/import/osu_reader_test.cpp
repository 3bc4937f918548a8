/*
 * Feeds beatmap text to the osu! reader and checks the times, tempo points and metadata that come
 * back. The table rows share one header and go through the common check, which compares either an
 * error fragment or the whole list of taps, spins and tempo points. The second test covers the
 * fields that check does not look at.
 */
#include "import/ReaderCase.h"
#include "music/import/Readers.h"

namespace {

using import_test::ReaderCase;

const std::string kHead = "osu file format v14\n[General]\nAudioFilename: a.ogg\n[Metadata]\nTitle:T\n[Difficulty]\nSliderMultiplier:1.4\n";

// Tempo is 60000 over the beat length in milliseconds: 500 gives 120 BPM, 250 gives 240, 600 gives
// 100. A slider covers 1.4 x 100 = 140 px a beat at normal speed, so 140 px there and back lasts 1
// s and ends at 2.0; at double speed it lasts 0.5 s and ends at 1.5.
TEST(OsuReader, ReadsTheTableOfBeatmaps) {
  const std::vector<ReaderCase> cases = {
      {"circles on a 120 BPM grid", kHead + "[TimingPoints]\n1000,500,4,1,0,70,1,0\n[HitObjects]\n64,192,1000,1,0\n320,192,1500,5,0\n",
       "", {{1.0, 1.5}, {}, {{0, 120}}}},
      {"an inherited point is no tempo; a second uninherited one is",
       kHead + "[TimingPoints]\n0,500,4,1,0,70,1,0\n2000,-50,4,1,0,70,0,0\n4000,250,4,1,0,70,1,0\n[HitObjects]\n64,192,4500,1,0\n",
       "", {{4.5}, {}, {{0, 120}, {4.0, 240}}}},
      {"old beatmaps without the uninherited field", kHead + "[TimingPoints]\n0,600\n[HitObjects]\n64,192,100,1,0\n", "",
       {{0.1}, {}, {{0, 100}}}},
      // 140 px at multiplier 1.4 and slider speed x2 (-50) is half a beat of 500 ms, twice over.
      {"a slider gives chips at its head and its end",
       kHead + "[TimingPoints]\n0,500,4,1,0,70,1,0\n0,-50,4,1,0,70,0,0\n[HitObjects]\n64,192,1000,2,0,B|200:192,2,140\n", "",
       {{1.0, 1.5}, {}, {{0, 120}}}},
      // A speed change placed at the slider's own time is the one in force for it; a later one is not.
      {"a speed change at the slider's time applies to it",
       kHead + "[TimingPoints]\n0,500,4,1,0,70,1,0\n1000,-50,4,1,0,70,0,0\n[HitObjects]\n64,192,1000,2,0,B|200:192,2,140\n", "",
       {{1.0, 1.5}, {}, {{0, 120}}}},
      {"a speed change after the slider's start does not",
       kHead + "[TimingPoints]\n0,500,4,1,0,70,1,0\n1001,-50,4,1,0,70,0,0\n[HitObjects]\n64,192,1000,2,0,B|200:192,2,140\n", "",
       {{1.0, 2.0}, {}, {{0, 120}}}},
      {"a spinner is a spin zone", kHead + "[TimingPoints]\n0,500,4,1,0,70,1,0\n[HitObjects]\n256,192,3000,12,0,7000,0:0:0:0:\n",
       "", {{}, {{3.0, 7.0}}, {{0, 120}}}},
      {"a mania hold gives chips at both ends",
       kHead + "Mode: 3\nCircleSize:4\n[TimingPoints]\n0,500,4,1,0,70,1,0\n[HitObjects]\n448,192,1000,128,0,2250:0:0:0:0:\n", "",
       {{1.0, 2.25}, {}, {{0, 120}}}},
      {"not a beatmap", "[General]\n", "line 1: not an osu! beatmap", {}},
      {"no tempo", kHead + "[TimingPoints]\n0,-100,4,1,0,70,0,0\n[HitObjects]\n64,192,100,1,0\n", "no uninherited timing point", {}},
      {"a broken hit object", kHead + "[TimingPoints]\n0,500,4,1,0,70,1,0\n[HitObjects]\n64,192,x,1,0\n",
       "line 11: a hit object needs x, y, time and type", {}},
      {"a spinner ending before it starts", kHead + "[TimingPoints]\n0,500,4,1,0,70,1,0\n[HitObjects]\n256,192,3000,8,0,100\n",
       "a spinner needs an end time after its start", {}},
      {"a zero beat length", kHead + "[TimingPoints]\n0,0,4,1,0,70,1,0\n", "needs a positive beat length", {}},
  };
  // A fatal failure inside the check returns from that call only, so the remaining rows still run.
  for (const auto& c : cases) import_test::Check(c, music::import::ReadOsu(c.text, "x.osu"));
}

TEST(OsuReader, KeepsTheTitleAndTheAudioName) {
  const auto r = music::import::ReadOsu(kHead + "[TimingPoints]\n0,500,4,1,0,70,1,0\n[HitObjects]\n64,192,1000,1,0\n", "x.osu");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.chart.title, "T");
  EXPECT_EQ(r.chart.audioFile, "a.ogg");
  // The shared header has no PreviewTime, and -1 marks that; 0 would be a real position.
  EXPECT_EQ(r.chart.previewSeconds, -1);

  // The unicode forms win over the romanised ones, whichever comes first; the beatmap's own
  // difficulty name and preview point are kept.
  const std::string head = "osu file format v14\n[General]\nAudioFilename: a.ogg\nPreviewTime: 41250\n[Metadata]\n"
                           "TitleUnicode:夜明け\nTitle:Yoake\nArtist:Hoshi\nArtistUnicode:星\nVersion:Insane\n[Difficulty]\nSliderMultiplier:1.4\n";
  // Title and artist list their two forms in opposite orders, so a reader that kept the first or
  // the last one would fail on one of them.
  const auto u = music::import::ReadOsu(head + "[TimingPoints]\n0,500,4,1,0,70,1,0\n[HitObjects]\n64,192,1000,1,0\n", "u.osu");
  ASSERT_TRUE(u.ok) << u.error;
  EXPECT_EQ(u.chart.title, "夜明け");
  EXPECT_EQ(u.chart.artist, "星");
  EXPECT_EQ(u.chart.difficultyName, "Insane");
  // The file gives milliseconds: 41250 becomes 41.25 s.
  EXPECT_DOUBLE_EQ(u.chart.previewSeconds, 41.25);
}

}  // namespace
