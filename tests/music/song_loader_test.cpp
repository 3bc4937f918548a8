/*
 * Writes small song folders to disk, loads them through music::LoadSong and checks either the
 * finished song or the error text. The fixture supplies one second of audio, and each test
 * supplies a chart, mostly by handing a track list to Chart and the result to Load. Tests of good
 * charts compare samples worked out by hand from the tempo sections. Tests of bad input look for
 * fragments of the message, because the loader reports failure in its result instead of throwing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/AudioTestFiles.h"
#include "engine/audio/AudioDecoder.h"
#include "music/SongLoader.h"

namespace {

namespace fs = std::filesystem;
using audio_test::ScratchFolder;

// A song folder with a one-second silent WAV at 44100 Hz; each test writes its own chart.
class SongFolder : public ::testing::Test {
 protected:
  // Runs before each test body. A failed ASSERT here makes gtest skip the body, so no test goes on
  // without its audio file.
  void SetUp() override {
    fs::create_directories(song());
    // The length matters to the edge cases below: with 44100 samples of audio, an event at 44100
    // is accepted and one at 44101 is refused.
    engine::AudioClip clip("music", 1, 44100, std::vector<float>(44100, 0.0f));
    std::string error;
    ASSERT_TRUE(engine::WriteWav16(clip, song() / "music.wav", error)) << error;
  }
  // A subfolder of the scratch folder rather than the scratch folder itself, so that a test can
  // put a file outside the song but still inside the scratch area.
  fs::path song() const { return scratch_.path() / "song"; }
  music::SongLoadResult Load(const std::string& chart) {
    // The stream is a temporary, destroyed at the end of this statement, so the chart is flushed
    // and closed before LoadSong reads it. A named stream would still be open at that point.
    // Truncating lets a test call Load repeatedly without the tail of a longer chart staying
    // behind.
    std::ofstream(song() / "chart.json", std::ios::trunc) << chart;
    return music::LoadSong(song());
  }
  ScratchFolder scratch_{"songs"};
};

// The arguments are pasted in as raw JSON: `audio` must bring its own quotes, and `head` must end
// with a comma or be empty. An empty head gives a chart without a version, and a head with version
// 2 allows beats and seconds. The fixed tempo of 120 BPM makes a beat 44100 * 60 / 120 = 22050
// samples.
std::string Chart(const std::string& tracks, const std::string& audio = "\"music.wav\"", const std::string& head = "\"version\": 1,") {
  return "{" + head + " \"title\": \"Test\", \"audio\": " + audio + ", \"sampleRate\": 44100,\n"
         " \"tempo\": [{\"start\": 0, \"bpm\": 120}],\n \"tracks\": " + tracks + "}";
}

TEST_F(SongFolder, LoadsAudioTempoAndTracksInTimelineOrder) {
  const auto loaded = Load(Chart(R"([{"id": "Chips", "events": [
      {"start": 100, "end": 100, "payload": 1}, {"start": 200}, {"start": 300, "end": 900, "payload": 10}]},
    {"id": "SpecialEffect", "events": [{"start": 22050}]}])"));
  // ASSERT, not EXPECT: the next line dereferences the song, which a failed load may not have.
  ASSERT_TRUE(loaded) << loaded.error;
  const music::Song& song = *loaded.song;
  EXPECT_EQ(song.Title(), "Test");
  EXPECT_EQ(song.LengthSamples(), 44100);
  EXPECT_DOUBLE_EQ(song.SamplesPerBeat(0), 22050.0);
  EXPECT_DOUBLE_EQ(song.Bpm(0), 120.0);
  const auto& chips = song.Track("Chips").Events();
  ASSERT_EQ(chips.size(), 3u);
  EXPECT_EQ(chips[0].IntPayload(), 1);
  EXPECT_EQ(chips[1].endSample, 200);   // a point: end defaults to start
  EXPECT_EQ(chips[1].IntPayload(), 0);  // no payload reads as 0
  EXPECT_FALSE(chips[1].hasPayload);
  EXPECT_TRUE(chips[2].IsSpan());
  EXPECT_EQ(song.Track("SpecialEffect").Count(), 1u);
}

TEST_F(SongFolder, AskingForATrackTheSongLacksNamesTheIdAndTheTracksItHas) {
  const auto loaded = Load(Chart(R"([{"id": "Chips", "events": [{"start": 1}]}])"));
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded.song->FindTrack("Drums"), nullptr);
  try {
    // Track throws where FindTrack returns null. FAIL is reached only if Track returns normally,
    // and an exception of another type escapes the catch and fails the test as well.
    loaded.song->Track("Drums");
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("no event track \"Drums\"; its tracks are \"Chips\""), std::string::npos) << e.what();
  }
}

// One row of the table below. The label appears only in failure output; `expected` may match
// anywhere in the message, so it needs just enough of the position to tell one event or field from
// another.
struct BrokenChart {
  const char* label;
  std::string chart;
  const char* expected;  // "position: problem" fragment
};

TEST_F(SongFolder, EachBrokenChartGivesOneMessageWithFileAndPosition) {
  // A valid track list for the rows whose fault lies elsewhere, so that the tracks cannot be what
  // the loader complains about.
  const std::string ok = R"([{"id": "Chips", "events": [{"start": 1}]}])";
  // Some rows need care when edited. Column 13 is the closing quote of "x", where the parser finds
  // a string instead of a colon. The cut at 60 characters falls inside the key "sampleRate".
  // 18446744073709551615 is 2^64 - 1, which a careless narrowing would turn into -1, so the
  // message must show it as written. The \n in the raw strings is a JSON escape: the parsed name
  // holds a real newline, and the message must print it as \x0a. 5e-324 is above 0, yet dividing
  // by it would give an infinite beat length.
  const std::vector<BrokenChart> cases = {
      {"bad JSON", "{\"version\": 1,\n  \"title\" \"x\"}", "line 2, column 13: JSON syntax error"},
      {"truncated JSON", Chart(ok).substr(0, 60), "the file ends early"},
      {"missing version", Chart(ok, "\"music.wav\"", ""), ": version: missing"},
      {"unknown version", Chart(ok, "\"music.wav\"", "\"version\": 3,"), "version: 3 is not a version this game reads"},
      {"huge version", Chart(ok, "\"music.wav\"", "\"version\": 18446744073709551615,"), "version: 18446744073709551615 is not a version"},
      {"huge payload", Chart(R"([{"id": "Chips", "events": [{"start": 1, "payload": 18446744073709551615}]}])"),
       "tracks[0].events[0].payload: must be a whole number (32-bit), not 18446744073709551615"},
      {"newline in a field name", Chart(R"([{"id": "Chips", "events": [{"start": 1, "a\nb": 2}]}])"), "events[0].a\\x0ab: unknown field"},
      {"newline in a track id", Chart(R"([{"id": "Chi\nps", "events": [{"start": 1}]}])"), "tracks[0].id: \"Chi\\x0aps\" holds a control character"},
      {"tiny bpm", R"({"version": 1, "audio": "music.wav", "sampleRate": 44100, "tempo": [{"start": 0, "bpm": 5e-324}], "tracks": []})",
       "tempo[0].bpm: must be above 0 (at least 1)"},
      {"beats in version 1", Chart(R"([{"id": "Chips", "events": [{"beat": 1}]}])"), "tracks[0].events[0].beat: unknown field"},
      {"beat and sample", Chart(R"([{"id": "Chips", "events": [{"start": 1, "beat": 1}]}])", "\"music.wav\"", "\"version\": 2,"),
       "tracks[0].events[0].start: give one of \"start\", \"beat\" or \"time\""},
      {"negative time", Chart(R"([{"id": "Chips", "events": [{"time": -1}]}])", "\"music.wav\"", "\"version\": 2,"),
       "tracks[0].events[0].time: must be a number of 0 or more"},
      {"end before start", Chart(R"([{"id": "Chips", "events": [{"start": 5}, {"start": 50, "end": 40}]}])"),
       "tracks[0].events[1].end: (40) is before the event's start (50)"},
      {"out of order", Chart(R"([{"id": "A", "events": [{"start": 1}]}, {"id": "Chips", "events": [{"start": 5}, {"start": 9}, {"start": 7}]}])"),
       "tracks[1].events[2].start: (7) is not after the previous event's start (9)"},
      {"same sample twice", Chart(R"([{"id": "Chips", "events": [{"start": 5}, {"start": 5}]}])"), "tracks[0].events[1].start: (5) is not after"},
      {"overlapping span", Chart(R"([{"id": "Chips", "events": [{"start": 5, "end": 500}, {"start": 300}]}])"),
       "tracks[0].events[1].start: (300) overlaps the previous event, which lasts until 500"},
      {"empty track", Chart(R"([{"id": "Chips", "events": []}])"), "tracks[0].events: track \"Chips\" has no events"},
      {"duplicate id", Chart(R"([{"id": "Chips", "events": [{"start": 1}]}, {"id": "Chips", "events": [{"start": 1}]}])"),
       "tracks[1].id: \"Chips\" is used by an earlier track"},
      {"misspelt field", Chart(R"([{"id": "Chips", "events": [{"start": 1, "payLoad": 2}]}])"), "tracks[0].events[0].payLoad: unknown field"},
      {"fractional sample", Chart(R"([{"id": "Chips", "events": [{"start": 1.5}]}])"), "tracks[0].events[0].start: must be a whole sample number"},
      {"negative sample", Chart(R"([{"id": "Chips", "events": [{"start": -3}]}])"), "tracks[0].events[0].start: must be between 0"},
      {"after the audio", Chart(R"([{"id": "Chips", "events": [{"start": 5}, {"start": 44101}]}])"),
       "tracks[0].events[1].start: (44101) is after the end of the audio (44100 samples)"},
      {"absolute audio", Chart(ok, "\"/etc/passwd\""), "audio: \"/etc/passwd\" is an absolute path"},
      {"audio outside", Chart(ok, "\"../song/music.wav\""), "audio: \"../song/music.wav\" leads out of the song's folder"},
      {"missing audio", Chart(ok, "\"nothere.ogg\""), "audio: \"nothere.ogg\" is not a file"},
      {"tempo not at 0", R"({"version": 1, "audio": "music.wav", "sampleRate": 44100, "tempo": [{"start": 9, "bpm": 90}], "tracks": []})",
       "tempo[0].start: the first tempo section must start at sample 0"},
      {"zero bpm", R"({"version": 1, "audio": "music.wav", "sampleRate": 44100, "tempo": [{"start": 0, "bpm": 0}], "tracks": []})",
       "tempo[0].bpm: must be above 0"},
      {"rate mismatch", R"({"version": 1, "audio": "music.wav", "sampleRate": 48000, "tempo": [{"start": 0, "bpm": 90}],
         "tracks": [{"id": "Chips", "events": [{"start": 1}]}]})", "sampleRate: 48000 does not match the audio's rate (44100 Hz"},
  };
  // Every row rewrites the same chart.json, and EXPECT lets the loop go on, so one failing row
  // does not hide the others.
  for (const auto& c : cases) {
    const auto result = Load(c.chart);
    EXPECT_FALSE(result) << c.label;
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the chart's full path.
    EXPECT_EQ(result.error.rfind((song() / "chart.json").string() + ": ", 0), 0u) << c.label << ": " << result.error;
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.label << ": " << result.error;
  }
}

// Version 2: several tempo sections, positions in samples, beats (following the tempo map) or seconds.
TEST_F(SongFolder, Version2PlacesSectionsAndEventsByBeatOrSecond) {
  // Start and end may use different units within one event. The third section begins at 0.75 s,
  // which is beat 1.25: one beat at 120 BPM, then 11025 samples at 60 BPM, a quarter of a
  // 44100-sample beat. Beat 1.5 is therefore reached at 240 BPM, 2756.25 samples after 33075.
  const auto loaded = Load(R"({"version": 2, "audio": "music.wav", "sampleRate": 44100,
    "tempo": [{"start": 0, "bpm": 120}, {"beat": 1, "bpm": 60}, {"time": 0.75, "bpm": 240}],
    "tracks": [{"id": "Chips", "events": [{"beat": 0.5}, {"time": 0.5, "endBeat": 1.25}, {"beat": 1.5, "endTime": 0.875}]}]})");
  ASSERT_TRUE(loaded) << loaded.error;
  const auto& sections = loaded.song->Tempo().Sections();
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[1].startSample, 22050);  // one beat at 120 BPM
  EXPECT_EQ(sections[2].startSample, 33075);
  const auto& e = loaded.song->Track("Chips").Events();
  EXPECT_EQ(e[0].startSample, 11025);
  EXPECT_EQ(e[1].startSample, 22050);
  EXPECT_EQ(e[1].endSample, 33075);  // beat 1.25: a quarter beat at 60 BPM after beat 1
  EXPECT_EQ(e[2].startSample, 35831);  // beat 1.5: a quarter beat at 240 BPM after 0.75 s, rounded
  // 0.875 s is 38587.5 samples. The half goes up, so truncating instead of rounding would fail
  // here.
  EXPECT_EQ(e[2].endSample, 38588);
  // Sample 30000 lies in the second section, 22050 to 33075, and sample 40000 in the third, where
  // a beat is 44100 * 60 / 240 = 11025 samples.
  EXPECT_DOUBLE_EQ(loaded.song->Bpm(30000), 60.0);
  EXPECT_DOUBLE_EQ(loaded.song->SamplesPerBeat(40000), 11025.0);
}

// A section placed by beat counts its beats through every section before it, each at its own tempo.
TEST_F(SongFolder, ASectionPlacedByBeatCountsThroughEverySectionBeforeIt) {
  // Beat 2 is 22050 + 11025 = 33075. Counting both beats at the first tempo would give 44100, and
  // counting both at the second would give 22050. The event adds 0.2 * 44100 = 8820 samples to
  // that start.
  const auto loaded = Load(R"({"version": 2, "audio": "music.wav", "sampleRate": 44100,
    "tempo": [{"start": 0, "bpm": 120}, {"beat": 1, "bpm": 240}, {"beat": 2, "bpm": 60}],
    "tracks": [{"id": "Chips", "events": [{"beat": 2.2}]}]})");
  ASSERT_TRUE(loaded) << loaded.error;
  const auto& sections = loaded.song->Tempo().Sections();
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[1].startSample, 22050);  // a beat at 120 BPM
  EXPECT_EQ(sections[2].startSample, 33075);  // and a beat at 240 BPM
  EXPECT_EQ(loaded.song->Track("Chips").Events()[0].startSample, 41895);  // a fifth of a beat at 60 BPM
}

// Each event starts at or after the previous one's end, and the last ends within the audio: the
// edges themselves are allowed.
TEST_F(SongFolder, AnEventMayStartWhereThePreviousEndsAndTheLastMayEndWithTheAudio) {
  // The accepted side of limits that the broken charts cross: there a start at 300 inside a span
  // lasting to 500 is refused, here a start at exactly 500 loads.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a point where a span ends", R"([{"id": "Chips", "events": [{"start": 5, "end": 500}, {"start": 500}]}])"},
      {"a span where a span ends", R"([{"id": "Chips", "events": [{"start": 5, "end": 500}, {"start": 500, "end": 900}]}])"},
      {"a span ending with the audio", R"([{"id": "Chips", "events": [{"start": 5}, {"start": 600, "end": 44100}]}])"},
      {"a point at the audio's end", R"([{"id": "Chips", "events": [{"start": 5}, {"start": 44100}]}])"},
  };
  for (const auto& [label, tracks] : cases) {
    const auto loaded = Load(Chart(tracks));
    EXPECT_TRUE(loaded) << label << ": " << loaded.error;
  }
}

TEST_F(SongFolder, ASymbolicLinkLeadingOutOfTheFolderIsRefusedNotOpened) {
  // The file lies beside the song folder and the link's name has no "..", so only resolving the
  // link shows where it leads. Because the content is not audio, opening it would give a decoding
  // error instead of the message expected below.
  std::ofstream(scratch_.path() / "secret.wav") << "not audio";
  fs::create_symlink(scratch_.path() / "secret.wav", song() / "linked.wav");
  const auto result = Load(Chart(R"([{"id": "Chips", "events": [{"start": 1}]}])", "\"linked.wav\""));
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("audio: \"linked.wav\" resolves to"), std::string::npos) << result.error;
  EXPECT_NE(result.error.find("outside the song's folder"), std::string::npos) << result.error;

  // A link that stays inside the folder is fine, as is a subfolder.
  fs::create_directories(song() / "audio");
  fs::copy_file(song() / "music.wav", song() / "audio" / "take.wav");
  fs::create_symlink(song() / "audio" / "take.wav", song() / "inside.wav");
  EXPECT_TRUE(Load(Chart(R"([{"id": "Chips", "events": [{"start": 1}]}])", "\"inside.wav\"")));
  EXPECT_TRUE(Load(Chart(R"([{"id": "Chips", "events": [{"start": 1}]}])", "\"audio/take.wav\"")));
}

TEST_F(SongFolder, TruncatedAudioIsReportedThroughTheChart) {
  auto bytes = audio_test::ReadBytes(song() / "music.wav");
  // The start of the file survives, so its header still promises 44100 samples while about half of
  // their 88200 bytes are left.
  bytes.resize(bytes.size() / 2);
  audio_test::WriteBytes(song() / "music.wav", bytes);
  const auto result = Load(Chart(R"([{"id": "Chips", "events": [{"start": 1}]}])"));
  EXPECT_FALSE(result);
  // The decoder's complaint about music.wav must arrive behind the chart's name and the audio
  // field, so the reader learns which chart refers to the file.
  EXPECT_NE(result.error.find("chart.json: audio: "), std::string::npos) << result.error;
  EXPECT_NE(result.error.find("music.wav: truncated"), std::string::npos) << result.error;

  // Chart-only loading does not decode, so the same folder still gives its timeline.
  const auto timeline = music::LoadSong(song(), {.decodeAudio = false});
  ASSERT_TRUE(timeline) << timeline.error;
  EXPECT_EQ(timeline.song->Audio(), nullptr);
}

// Needs no fixture, since nothing is written. The expected message names the folder that was
// passed in, not a chart.json path inside it.
TEST(SongLoading, AMissingFolderOrChartSaysWhatIsMissing) {
  const auto result = music::LoadSong("/nonexistent/velmora-song");
  EXPECT_NE(result.error.find("/nonexistent/velmora-song: cannot open: no such chart file"), std::string::npos) << result.error;
}

}  // namespace
