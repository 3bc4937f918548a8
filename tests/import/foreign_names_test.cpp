// Charts and audio named in the bytes of other systems: Latin-1 simfile titles, file names that
// are not UTF-8, titles given on the command line. Each import writes a chart that loads again.
#include <gtest/gtest.h>

#include <fstream>

#include "audio/AudioTestFiles.h"
#include "engine/core/Printable.h"
#include "music/ChartWriter.h"
#include "music/SongLoader.h"
#include "music/autochart/AutoCharter.h"
#include "music/import/Importer.h"
#include "music/import/TextLines.h"
#include "tools/chartfixtures/ForeignCharts.h"

namespace {

namespace fs = std::filesystem;
// Real, decodable music: the imports and the charter both have to produce a folder that the song
// loader accepts.
const fs::path kDemoAudio = fs::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light/music.ogg";

// A lone 0xe9 followed by a space is not a valid UTF-8 sequence, so that text is taken as
// Windows-1252 and the byte becomes U+00E9, written c3 a9. Text that is already valid must come
// back byte for byte.
TEST(ForeignNames, ChartTextThatIsNotUtf8IsReadAsWindows1252) {
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"plain", "plain"},
      {"Caf\xc3\xa9", "Caf\xc3\xa9"},                   // UTF-8 stays
      {"Caf\xe9 Cr\xe8me", "Caf\xc3\xa9 Cr\xc3\xa8me"},  // Latin-1
      {"\x93quoted\x94 \x80", "\xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x82\xac"},  // Windows-1252's own
      {"\xff\xfe", "\xc3\xbf\xc3\xbe"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(music::import::TextAsUtf8(c.bytes), c.text) << engine::Printable(c.bytes);
    EXPECT_TRUE(engine::IsValidUtf8(music::import::TextAsUtf8(c.bytes)));
  }
}

TEST(ForeignNames, EveryImportOfAnOddlyNamedSongWritesAChartThatLoads) {
  chartfixtures::Beats beats;
  beats.bpm = 112;
  beats.seconds = 96;
  const struct {
    const char* name;
    // The title and audio name are raw bytes as they go into the chart and onto the disk;
    // titleRead is the UTF-8 expected after loading.
    std::string chartFile, audioFile, title;
    std::string titleRead;
  } cases[] = {
      {"a Latin-1 .sm title", "song.sm", "music.ogg", "Caf\xe9", "Caf\xc3\xa9"},
      {"a Latin-1 .osu title", "song.osu", "music.ogg", "Z\xfcrich", "Z\xc3\xbcrich"},
      {"audio named in Latin-1", "song.sm", "caf\xe9.ogg", "Plain", "Plain"},
      {"audio named with bytes of no encoding", "song.osu", "bad\xff\xfe.ogg", "Plain", "Plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so no chart or audio from the case before can be picked up.
    audio_test::ScratchFolder scratch("foreign-names");
    const fs::path folder = scratch.path() / "song";
    fs::create_directories(folder);
    fs::copy_file(kDemoAudio, folder / c.audioFile);
    beats.title = c.title;
    beats.audio = c.audioFile;
    // The chart's file name also selects the generator, so a third format needs its own branch
    // here. The shared beats keep their tempo and length while title and audio are replaced on
    // each pass.
    const std::string text = c.chartFile == "song.sm" ? chartfixtures::StepManiaChart(beats) : chartfixtures::OsuChart(beats);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import reads it. Binary mode keeps the bytes as given.
    std::ofstream(folder / c.chartFile, std::ios::binary) << text;
    const auto result = music::import::ImportChart(folder / c.chartFile, folder, {});
    ASSERT_TRUE(result.ok) << result.error;
    const music::SongLoadResult loaded = music::LoadSong(folder, {.streamAudio = true});
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.song->Title(), c.titleRead);
    EXPECT_EQ(loaded.audioFile.filename(), fs::path(c.audioFile)) << "the chart reaches the file by its own bytes";
  }
}

TEST(ForeignNames, AChartMadeUnderATitleOfAnyBytesLoads) {
  // The last title needs its explicit length of 5; without it the string would stop at the zero
  // byte.
  for (const std::string& title : std::vector<std::string>{"Caf\xe9", "new\nline", "\xff\xfe", std::string("nul\0x", 5)}) {
    SCOPED_TRACE(engine::Printable(title));
    audio_test::ScratchFolder scratch("foreign-title");
    music::autochart::AutoChartOptions options;
    options.title = title;
    const auto result = music::autochart::AutoChart(kDemoAudio, scratch.path(), options);
    ASSERT_TRUE(result.ok) << result.error;
    const music::SongLoadResult loaded = music::LoadSong(scratch.path(), {.streamAudio = true});
    ASSERT_TRUE(loaded) << loaded.error;
    // Here the expected title is the printable form of the bytes, not a Windows-1252 reading as
    // for imported charts.
    EXPECT_EQ(loaded.song->Title(), engine::Printable(title));
  }
}

}  // namespace
