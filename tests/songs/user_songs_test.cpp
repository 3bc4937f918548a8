// The player's song folders: every kind of song folder, a broken one beside them, the lasting
// order of their IDs, and the made charts kept until what they came from changes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "audio/AudioTestFiles.h"
#include "storage/FolderSnapshot.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/songs/LoadUserSongs.h"
#include "game/songs/UserSongs.h"
#include "music/autochart/AutoCharter.h"
#include "music/import/Importer.h"
#include "tools/chartfixtures/ForeignCharts.h"

namespace {

namespace fs = std::filesystem;
using Orvane::Velmora::ScanUserSongs;
using Orvane::Velmora::UserSongOptions;

// Scans real folders holding copies of one demo recording, then goes through the load and rescan
// calls that hand the songs to Settings. The UserSongFolders tests mostly follow one path: lay out
// files, scan, change something on disk, scan again, and judge by the songs, the problems and how
// many charts that scan made. What one scan remembers for the next lies in the scratch data
// folder, since the options are built anew each time. The UserTracks tests work on process-wide
// Settings, so they bind ProgressStore first and unbind it at the end.
const fs::path kDemoAudio = fs::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light/music.ogg";

// An ofstream does not create missing folders, so the parents are made first; callers lean on this
// to lay out a whole song folder with one call. Binary mode keeps the MIDI and "._" bytes as
// given.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// One folder per kind: .osu, .sm, .chart, .mid over a demo song's audio (112 BPM).
void WriteForeignSongs(const fs::path& root) {
  // One Beats is reused and only retitled between charts, so tempo and length stay the same for
  // all four formats.
  chartfixtures::Beats beats;
  beats.bpm = 112;
  beats.seconds = 96;
  beats.title = "Over Osu";
  Write(root / "osu/song.osu", chartfixtures::OsuChart(beats));
  beats.title = "Over Sm";
  Write(root / "sm/song.sm", chartfixtures::StepManiaChart(beats));
  beats.title = "Over Chart";
  Write(root / "chart/notes.chart", chartfixtures::GuitarChart(beats));
  // The beats are still titled "Over Chart" here. The result is a run of bytes that may hold
  // zeros, so the string is built from its begin and end, not from a C string.
  const auto midi = chartfixtures::MidiFile(beats);
  Write(root / "midi/song.mid", std::string(midi.begin(), midi.end()));
  // This has to come after the writes above, which create the four folders; copy_file does not
  // create them.
  for (const char* f : {"osu", "sm", "chart", "midi"}) fs::copy_file(kDemoAudio, root / f / "music.ogg");
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty scratch folder
// and no registry, cache or verdicts from another.
class UserSongFolders : public ::testing::Test {
 protected:
  UserSongOptions Options() const {
    UserSongOptions o;
    o.folders = {scratch_.path() / "Songs"};
    o.dataFolder = scratch_.path() / "data";
    // Plays the part of the catalogue: a song found with this title has to be given another one,
    // such as "First Light (mine)".
    o.takenTitles = {"First Light"};
    // The byte-for-byte test hands these same rules to the importer and the charter, so the charts
    // they write are scanned under the rules they were made with.
    o.rules.chipsOnScreen = 8;
    o.rules.endAfterLastSpinZone = true;
    return o;
  }
  fs::path Songs() const { return scratch_.path() / "Songs"; }
  audio_test::ScratchFolder scratch_{"user-songs"};
};

TEST_F(UserSongFolders, FourImportedSongsListAndABrokenFolderIsReportedAndSkipped) {
  WriteForeignSongs(Songs());
  Write(Songs() / "broken/chart.json", "{\"version\": 2, \"audio\": \"gone.ogg\"");
  fs::create_directories(Songs() / "empty");
  const auto scan = ScanUserSongs(Options());
  ASSERT_EQ(scan.songs.size(), 4u);
  EXPECT_EQ(scan.made, 4);
  for (const auto& s : scan.songs) EXPECT_TRUE(fs::exists(s.chart)) << s.title;
  // Problems are checked by position: "broken" sorts before "empty".
  ASSERT_EQ(scan.problems.size(), 2u);
  EXPECT_NE(scan.problems[0].find((Songs() / "broken/chart.json").string() + ": line 1"), std::string::npos) << scan.problems[0];
  EXPECT_NE(scan.problems[0].find("song skipped"), std::string::npos);
  EXPECT_NE(scan.problems[1].find((Songs() / "empty").string() + ": no audio file"), std::string::npos) << scan.problems[1];
}

// Folders as a player fills them: a Mac's "._" file beside the audio, the hidden folder a Mac
// leaves on a drive, the audio a link to the music library, songs put one folder too deep.
TEST_F(UserSongFolders, FoldersAsPlayersFillThem) {
  // This folder holds playable audio two levels down, yet the scan must neither list it nor report
  // it: it appears in neither the one song nor the two problems below.
  fs::create_directories(Songs() / ".Trashes/501/old song");
  fs::copy_file(kDemoAudio, Songs() / ".Trashes/501/old song/music.ogg");
  fs::create_directories(Songs() / "from a mac");
  fs::copy_file(kDemoAudio, Songs() / "from a mac/Sóng ♪.ogg");
  // The length 12 is given because the text starts with a zero byte; without it the string would
  // end there and the file would be empty. Four bytes and the eight of "Mac OS X" make 12.
  Write(Songs() / "from a mac/._Sóng ♪.ogg", std::string("\0\5\26\7Mac OS X", 12));
  // The name ends in .osu, so a scan that went by extension alone would take this for a chart to
  // import.
  Write(Songs() / "from a mac/._song.osu", std::string("\0\5\26\7Mac OS X", 12));
  fs::create_directories(Songs() / "linked");
  // The link works and leads to good audio. It is refused only because its target lies outside the
  // song's folder.
  fs::create_symlink(kDemoAudio, Songs() / "linked/music.ogg");
  fs::create_directories(Songs() / "album/track one");
  fs::copy_file(kDemoAudio, Songs() / "album/track one/music.ogg");
  const auto scan = ScanUserSongs(Options());
  ASSERT_EQ(scan.songs.size(), 1u);
  // With no chart to give a title, the song takes its folder's name, not the audio file's.
  EXPECT_EQ(scan.songs[0].title, "from a mac");
  EXPECT_EQ(scan.songs[0].audio.filename(), "Sóng ♪.ogg");
  EXPECT_EQ(scan.made, 1) << "nothing is charted for a song that cannot be played";
  // Two folders are reported, "album" before "linked". The "._" files cause no problem line of
  // their own.
  ASSERT_EQ(scan.problems.size(), 2u);
  EXPECT_EQ(scan.problems[0].rfind((Songs() / "album").string() + ": no audio file", 0), 0u) << scan.problems[0];
  EXPECT_NE(scan.problems[0].find("it holds folders (\"track one\")"), std::string::npos) << scan.problems[0];
  // The quotes around the path belong to the expected text, so that a folder name with spaces can
  // be pasted as one argument.
  EXPECT_NE(scan.problems[0].find("--song-dir \"" + (Songs() / "album").string() + "\""), std::string::npos) << scan.problems[0];
  EXPECT_EQ(scan.problems[1].rfind((Songs() / "linked").string() + ": its audio \"music.ogg\" resolves to", 0), 0u) << scan.problems[1];
  EXPECT_NE(scan.problems[1].find("outside the song's folder"), std::string::npos) << scan.problems[1];
  EXPECT_FALSE(fs::exists(Songs() / "linked/chart.json"));
}

TEST_F(UserSongFolders, OrderLastsAcrossRunsAndAdditionsAndMadeChartsAreKept) {
  WriteForeignSongs(Songs());
  const auto first = ScanUserSongs(Options());
  ASSERT_EQ(first.songs.size(), 4u);
  // A song added later, sorting before all the others by folder, still comes after them.
  fs::create_directories(Songs() / "aaa");
  // No chart and an audio name other than music.ogg: the scan has to find the file by itself and
  // chart from it.
  fs::copy_file(kDemoAudio, Songs() / "aaa/take.ogg");
  const auto second = ScanUserSongs(Options());
  ASSERT_EQ(second.songs.size(), 5u);
  EXPECT_EQ(second.made, 1) << "only the new song is charted; the others' charts are kept";
  // The first four songs keep their places although "aaa" now sorts ahead of their folders. The
  // order comes from the registry the first scan wrote, so a player's records stay with their
  // songs.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(second.songs[i].title, first.songs[i].title) << i;
  EXPECT_EQ(second.songs[4].title, "aaa");
  EXPECT_NE(second.songs[4].how.find("charted from take.ogg"), std::string::npos);

  // Changing what a chart came from makes it again.
  std::ofstream(Songs() / "osu/song.osu", std::ios::app) << "\n";
  // The added newline changes no note and no title, so it is the changed source file that brings
  // the new chart. The temporary stream closed at the end of its statement, so the bytes are
  // written before this scan starts.
  const auto third = ScanUserSongs(Options());
  EXPECT_EQ(third.made, 1);
  EXPECT_EQ(third.songs.size(), 5u);
}

// A made chart lives in the game's cache: one that no longer loads is made again, and so is one
// whose audio changed.
TEST_F(UserSongFolders, AMadeChartIsKeptInTheCacheAndMadeAgainWhenDamagedOrItsAudioChanges) {
  fs::create_directories(Songs() / "song");
  fs::copy_file(kDemoAudio, Songs() / "song/music.ogg");
  const auto first = ScanUserSongs(Options());
  ASSERT_EQ(first.made, 1);
  const fs::path cached = first.songs.at(0).chart;
  // rfind with position 0 can match only at the start, so this asks whether the path begins with
  // the cache folder.
  EXPECT_EQ(cached.string().rfind((scratch_.path() / "data/SongCache").string(), 0), 0u) << cached;
  EXPECT_EQ(ScanUserSongs(Options()).made, 0) << "the cached chart is found again";
  // This is valid JSON of the wrong shape. A scan that only checked that the cached file exists,
  // or that it parses, would keep it and fail later.
  Write(cached, "{\"tracks\": 7}");
  const auto damaged = ScanUserSongs(Options());
  EXPECT_EQ(damaged.made, 1);
  ASSERT_EQ(damaged.songs.size(), 1u) << (damaged.problems.empty() ? "" : damaged.problems.front());
  // Only the time changes, not the audio's bytes. Moving it by five whole seconds makes the change
  // visible even on a file system that stores times coarsely.
  fs::last_write_time(Songs() / "song/music.ogg", fs::last_write_time(Songs() / "song/music.ogg") + std::chrono::seconds(5));
  const auto again = ScanUserSongs(Options());
  EXPECT_EQ(again.made, 1);
  ASSERT_EQ(again.songs.size(), 1u) << (again.problems.empty() ? "" : again.problems.front());
  // After three charts made for this song, none has been written into the player's folder.
  EXPECT_FALSE(fs::exists(Songs() / "song/chart.json"));
}

TEST_F(UserSongFolders, APlayersOwnChartIsUsedAsItIsAndTitlesNeverRepeat) {
  fs::create_directories(Songs() / "mine");
  fs::copy_file(kDemoAudio, Songs() / "mine/music.ogg");
  fs::copy_file(fs::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light/chart.json", Songs() / "mine/chart.json");
  fs::create_directories(Songs() / "again");
  fs::copy_file(kDemoAudio, Songs() / "again/music.ogg");
  // Both folders hold the same chart, so both songs ask for "First Light", which the options
  // already list as taken.
  fs::copy_file(fs::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light/chart.json", Songs() / "again/chart.json");
  const auto scan = ScanUserSongs(Options());
  ASSERT_EQ(scan.songs.size(), 2u);
  EXPECT_EQ(scan.made, 0);
  EXPECT_EQ(scan.songs[0].how, "own chart");
  // Folders are found in name order, "again" before "mine". The catalogue holds the plain title,
  // so neither song gets it and both carry their folder's name.
  EXPECT_EQ(scan.songs[0].title, "First Light (again)") << "the catalogue has a First Light";
  EXPECT_EQ(scan.songs[1].title, "First Light (mine)");
  // The scan gives a resolved path, so the expected one is resolved too; otherwise a temporary
  // folder reached through a link would make equal files compare unequal.
  EXPECT_EQ(scan.songs[0].audio, fs::canonical(Songs() / "again/music.ogg")) << "the file the chart names";
}

// A chart the player wrote for other audio is skipped by the scan, not listed to fail when its
// level builds.
TEST_F(UserSongFolders, AnOwnChartThatDoesNotFitItsAudioIsSkipped) {
  struct Case {
    const char* folder;
    int rate;
    const char* problem;
  };
  // Each case breaks one rule. The first clip has 48000 Hz against the chart's 44100. The second
  // has the right rate but only 44100 samples, one second, so the chart runs past its end. The
  // folder names are in sorted order because the loop at the end matches problems to cases by
  // index.
  const std::vector<Case> cases = {{"other rate", 48000, "chart.json: sampleRate: 44100 does not match the audio's rate (48000 Hz"},
                                   {"too short", 44100, "is after the end of the audio (44100 samples)"}};
  for (const Case& c : cases) {
    fs::create_directories(Songs() / c.folder);
    fs::copy_file(fs::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light/chart.json", Songs() / c.folder / "chart.json");
    // The rate serves as the sample count as well, so each clip is one second of mono silence.
    const engine::AudioClip second("second", 1, c.rate, std::vector<float>(static_cast<size_t>(c.rate), 0.0f));
    std::string error;
    ASSERT_TRUE(engine::WriteWav16(second, Songs() / c.folder / "music.ogg.wav", error)) << error;
    // WAV data now sits under an .ogg name. The expected messages quote its rate and length, so
    // the scan has to read the file by its content.
    fs::rename(Songs() / c.folder / "music.ogg.wav", Songs() / c.folder / "music.ogg");  // the name the chart gives
  }
  const auto scan = ScanUserSongs(Options());
  EXPECT_TRUE(scan.songs.empty());
  ASSERT_EQ(scan.problems.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(scan.problems[i].rfind((Songs() / cases[i].folder).string(), 0), 0u) << scan.problems[i];
    EXPECT_NE(scan.problems[i].find(cases[i].problem), std::string::npos) << scan.problems[i];
  }
}

// A damaged user-songs.json is kept aside for the player, said in one line, and built again; a
// second damaged one beside the first does not write over it.
TEST_F(UserSongFolders, ADamagedSongRegistryIsKeptAsideAndRebuilt) {
  fs::create_directories(Songs() / "mine");
  fs::copy_file(kDemoAudio, Songs() / "mine/music.ogg");
  fs::copy_file(fs::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light/chart.json", Songs() / "mine/chart.json");
  const fs::path registry = scratch_.path() / "data/user-songs.json";
  std::vector<fs::path> kept;
  // The first text is cut off and does not parse; the second parses but is a list, not an object.
  // Both must end in the same message. The second round writes over the registry the first one
  // rebuilt.
  for (const std::string damaged : {"{\"version\": 2, \"songs\": [", "[1, 2]"}) {
    SCOPED_TRACE(damaged);
    Write(registry, damaged);
    const auto scan = ScanUserSongs(Options());
    ASSERT_EQ(scan.songs.size(), 1u);
    ASSERT_EQ(scan.problems.size(), 1u);
    const std::string& line = scan.problems[0];
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.rfind(registry.string() + ": not a JSON object", 0), 0u) << line;
    EXPECT_NE(line.find("; kept it as user-songs.json.corrupt-"), std::string::npos) << line;
    // The rebuilt file is read right after the scan that reported the damage: one scan both sets
    // the old file aside and writes the new one.
    std::ifstream rebuilt(registry);
    EXPECT_NE(std::string((std::istreambuf_iterator<char>(rebuilt)), {}).find("\"First Light (mine)\""), std::string::npos);
    // Cleared on each round, so after the loop it holds what the folder contained at the end of
    // the second.
    kept.clear();
    for (const auto& entry : fs::directory_iterator(registry.parent_path()))
      if (entry.path().filename().string().rfind("user-songs.json.corrupt-", 0) == 0) kept.push_back(entry.path());
  }
  // The rounds follow each other closely, so a suffix that depended on a coarse clock alone could
  // repeat and lose the first file.
  ASSERT_EQ(kept.size(), 2u) << "both damaged files are kept";
  // Directory order is unspecified, so the contents are compared as a set. This also shows that
  // the files were moved unchanged.
  std::set<std::string> contents;
  for (const fs::path& file : kept) {
    std::ifstream in(file);
    contents.insert(std::string((std::istreambuf_iterator<char>(in)), {}));
  }
  EXPECT_EQ(contents, (std::set<std::string>{"{\"version\": 2, \"songs\": [", "[1, 2]"}));
  EXPECT_TRUE(ScanUserSongs(Options()).problems.empty()) << "the rebuilt file reads";
}

TEST_F(UserSongFolders, AudioFoundDamagedIsNotDecodedAgainUntilTheFileChanges) {
  // A FLAC file cut in half: its headers promise more than it holds.
  const fs::path flac = Songs() / "cut/music.flac";
  fs::create_directories(flac.parent_path());
  // Thirty seconds of stereo, so that half the file still has whole headers and many good frames,
  // and the fault shows only when the audio is read on.
  ASSERT_TRUE(audio_test::WriteSndfile(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, audio_test::StereoTones(44100 * 30, 44100), 2, 44100));
  fs::resize_file(flac, fs::file_size(flac) / 2);
  const fs::path verdicts = scratch_.path() / "data/RefusedAudio";
  // Lists the folder anew on each call. directory_iterator throws when the folder is missing, so
  // this may be called only after a scan has written a verdict.
  const auto verdictFiles = [&] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(verdicts)) files.push_back(entry.path());
    return files;
  };
  const auto first = ScanUserSongs(Options());
  ASSERT_EQ(first.problems.size(), 1u);
  EXPECT_NE(first.problems[0].find("truncated"), std::string::npos) << first.problems[0];
  // Has to stop the test on failure: the next step takes element 0 of the list.
  ASSERT_EQ(verdictFiles().size(), 1u);
  // The next scan takes the remembered verdict and does not open the audio: a verdict changed by
  // hand shows.
  std::ofstream(verdictFiles()[0], std::ios::trunc) << "remembered\n";
  // The file is still cut, so decoding it again would say "truncated". Seeing the planted word
  // shows that the stored verdict was used.
  const auto second = ScanUserSongs(Options());
  ASSERT_EQ(second.problems.size(), 1u);
  EXPECT_NE(second.problems[0].find("remembered"), std::string::npos) << second.problems[0];
  // Any change to the file is a new try, and the old verdict goes.
  fs::last_write_time(flac, fs::last_write_time(flac) + std::chrono::seconds(5));
  const auto third = ScanUserSongs(Options());
  ASSERT_EQ(third.problems.size(), 1u);
  EXPECT_NE(third.problems[0].find("truncated"), std::string::npos) << third.problems[0];
  // Still one file: the verdict for the old state was replaced, not joined by a second.
  EXPECT_EQ(verdictFiles().size(), 1u);
}

// Charts from other games (a simfile naming no audio among them), a chart the importer wrote, a chart songtool made from audio, audio
// alone: the scans list them all and leave every byte of the song folders as it was.
TEST_F(UserSongFolders, TheSongFoldersAreLeftByteForByteAsTheyWere) {
  WriteForeignSongs(Songs());
  {  // A simfile without #MUSIC takes the one audio file beside it.
    std::ifstream in(Songs() / "sm/song.sm");
    std::string sm((std::istreambuf_iterator<char>(in)), {});
    const size_t music = sm.find("#MUSIC:");
    ASSERT_NE(music, std::string::npos);
    // Removes the tag's line with its newline: with "#MUSIC:" at 40 and the newline at 57, 57 + 1
    // - 40 = 18 characters go. If no newline followed, npos + 1 would wrap to 0 and the count
    // would be huge, which erase cuts down to the rest of the text.
    sm.erase(music, sm.find('\n', music) + 1 - music);
    in.close();
    Write(Songs() / "sm/song.sm", sm);
  }
  fs::create_directories(Songs() / "audio alone");
  fs::copy_file(kDemoAudio, Songs() / "audio alone/music.ogg");
  chartfixtures::Beats beats;
  // 94, where the other simfiles have 112, so the tempo checked below can only have come from this
  // chart.
  beats.bpm = 94;
  beats.seconds = 90;
  beats.title = "Imported Title";
  // The source lies outside Songs, so only what the importer writes ends up among the scanned
  // folders.
  Write(scratch_.path() / "elsewhere/song.sm", chartfixtures::StepManiaChart(beats));
  fs::copy_file(kDemoAudio, scratch_.path() / "elsewhere/music.ogg");
  music::import::ImportOptions import;
  import.road.rules = Options().rules;
  const auto imported = music::import::ImportChart(scratch_.path() / "elsewhere/song.sm", Songs() / "imported", import);
  ASSERT_TRUE(imported.ok) << imported.error;
  music::autochart::AutoChartOptions chart;
  chart.road.rules = Options().rules;
  chart.difficulty = music::import::Difficulty::hard;
  chart.title = "Charted Hard";
  const auto charted = music::autochart::AutoChart(kDemoAudio, Songs() / "charted", chart);
  ASSERT_TRUE(charted.ok) << charted.error;
  // Taken after the importer and the charter have written into Songs, so their output counts as
  // the player's files and only the scans can cause a difference.
  const auto before = testing_support::SnapshotOf(Songs());

  const auto scan = ScanUserSongs(Options());
  // Four foreign charts, the audio on its own, the imported song and the charted one make 7. The
  // last two bring their own charts, which leaves 5 to make.
  ASSERT_EQ(scan.songs.size(), 7u) << (scan.problems.empty() ? "" : scan.problems.front());
  EXPECT_EQ(scan.made, 5) << "the two charts in their folders are the songs' charts";
  std::map<std::string, std::string> howByTitle;
  for (const auto& song : scan.songs) howByTitle[song.title] = song.how;
  // This scan did not make the chart, yet it still tells where the chart came from.
  EXPECT_EQ(howByTitle["Imported Title"], "import from song.sm");
  for (const auto& song : scan.songs)
    if (song.title == "Imported Title") {
      EXPECT_EQ(song.artist, "Velmora fixtures") << "the importer keeps the simfile's artist";
      EXPECT_FALSE(song.difficultyName.empty());
      EXPECT_NEAR(song.facts.bpm, 94, 0.01);
      EXPECT_GT(song.facts.difficulty, 1);
    }
  EXPECT_EQ(howByTitle["Charted Hard"], "autochart hard from music.ogg");
  // The snapshot is compared only after this second scan, so it covers a scan that makes charts
  // and one that finds them all made.
  EXPECT_EQ(ScanUserSongs(Options()).made, 0);
  EXPECT_EQ(testing_support::SnapshotOf(Songs()), before);
}

TEST(UserTracks, JoinTheSongListAfterTheCatalogueWithIdsContinuingFromIt) {
  engine::Preferences prefs(fs::temp_directory_path() / "velmora-user-tracks-prefs.json");
  engine::Resources resources({VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS});
  Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
  // Counted after Bind and not written as a number, so the test holds when the catalogue grows.
  const int builtIn = Orvane::Velmora::Settings::TracksCount();
  Orvane::Velmora::UserSong song;
  song.title = "Mine";
  song.chart = "/songs/mine/chart.json";
  // The same song twice must still give two tracks: they are not merged by title or chart, and
  // each gets an ID of its own.
  Orvane::Velmora::Settings::SetUserTracks(Orvane::Velmora::AsTracks({song, song}));
  ASSERT_EQ(Orvane::Velmora::Settings::TracksCount(), builtIn + 2);
  // A track's ID must equal its index in the list. With a catalogue of 10, the two songs would get
  // 10 and 11.
  for (int i = 0; i < builtIn + 2; ++i) EXPECT_EQ(Orvane::Velmora::Settings::Tracks()[static_cast<size_t>(i)]->ID, i);
  // An empty list takes the songs out again, which also leaves Settings with the catalogue alone
  // for the tests that follow.
  Orvane::Velmora::Settings::SetUserTracks({});
  EXPECT_EQ(Orvane::Velmora::Settings::TracksCount(), builtIn) << "setting them again replaces them";
  Orvane::Velmora::ProgressStore::Unbind();
}

TEST(UserTracks, ALongScanGoesOnInTheBackgroundAndItsSongsArriveOnce) {
  audio_test::ScratchFolder scratch("user-songs-background");
  for (const char* name : {"one", "two", "three"}) {
    fs::create_directories(scratch.path() / "data/Songs" / name);
    fs::copy_file(kDemoAudio, scratch.path() / "data/Songs" / name / "music.ogg");
  }
  engine::Preferences prefs(scratch.path() / "prefs.json");
  engine::Resources resources({VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS});
  Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
  const int builtIn = Orvane::Velmora::Settings::TracksCount();
  const auto start = std::chrono::steady_clock::now();
  Orvane::Velmora::LoadUserSongs(scratch.path() / "data", {}, resources, false);
  // Charting three songs takes longer than the start waits; the start goes on without them.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // Holds only while charting three songs outlasts the wait at the start; with less work the songs
  // could already be in the list.
  EXPECT_EQ(Orvane::Velmora::Settings::TracksCount(), builtIn);
  bool arrived = false;
  // Polls for up to 600 x 50 ms, 30 seconds, so a scan that never ends fails the test and does not
  // hang it.
  for (int i = 0; i < 600 && !arrived; ++i) {
    arrived = Orvane::Velmora::Settings::UserTracksArrived();
    if (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(arrived);
  EXPECT_EQ(Orvane::Velmora::Settings::TracksCount(), builtIn + 3);
  // A true answer uses up the news: asking again gives false until other songs arrive.
  EXPECT_FALSE(Orvane::Velmora::Settings::UserTracksArrived()) << "once";

  // The next start finds the made charts and waits for the quick scan.
  Orvane::Velmora::LoadUserSongs(scratch.path() / "data", {}, resources, false);
  // There is no polling this time: the songs must be in the list when LoadUserSongs returns,
  // because their charts were kept in the data folder.
  EXPECT_EQ(Orvane::Velmora::Settings::TracksCount(), builtIn + 3);
  Orvane::Velmora::ProgressStore::Unbind();
}

TEST(UserTracks, SongsAddedLaterJoinOnARescanWhichFinishesTheScanStillUnderWayFirst) {
  audio_test::ScratchFolder scratch("user-songs-rescan");
  const fs::path songs = scratch.path() / "data/Songs";
  for (const char* name : {"one", "two"}) {
    fs::create_directories(songs / name);
    fs::copy_file(kDemoAudio, songs / name / "music.ogg");
  }
  engine::Preferences prefs(scratch.path() / "prefs.json");
  engine::Resources resources({VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS});
  Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
  const int builtIn = Orvane::Velmora::Settings::TracksCount();
  Orvane::Velmora::LoadUserSongs(scratch.path() / "data", {}, resources, false);

  // While the start's scan still charts, the player adds an imported song and a broken one.
  chartfixtures::Beats beats;
  beats.bpm = 112;
  beats.seconds = 96;
  beats.title = "Added Later";
  Write(songs / "later/song.osu", chartfixtures::OsuChart(beats));
  fs::copy_file(kDemoAudio, songs / "later/music.ogg");
  Write(songs / "broken/chart.json", "{\"version\": 1}");
  // Atomic because progress may be reported from the scan's thread. The loop below reads listed
  // without a lock, which relies on that report being made on this thread.
  std::atomic<size_t> lastDone{0}, lastTotal{0};
  std::optional<size_t> listed;
  std::vector<std::string> problems;
  Orvane::Velmora::SongScanReports reports;
  reports.progress = [&](size_t done, size_t total) {
    lastDone = done;
    lastTotal = total;
  };
  reports.listed = [&](size_t count, const std::vector<std::string>& skipped) {
    listed = count;
    problems = skipped;
  };
  // Called while the first scan may still be running. The files added above may have come too late
  // for that scan, so the rescan must look at the folders again.
  Orvane::Velmora::RescanUserSongs(scratch.path() / "data", {}, resources, reports);
  int arrivals = 0;
  for (int i = 0; i < 1200 && !listed; ++i) {
    // The bool counts as 0 or 1, so the sum is the number of arrivals. The songs of the first scan
    // must not be announced separately, or it would reach 2.
    arrivals += Orvane::Velmora::Settings::UserTracksArrived();
    if (!listed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(listed) << "the rescan's songs never arrived";
  EXPECT_EQ(arrivals, 1) << "the start's songs and the rescan's arrive as one";
  EXPECT_FALSE(Orvane::Velmora::Settings::UserTracksArrived());
  // "one", "two" and "later" are listed. The broken folder is not, but it counts in the progress
  // total, which is why that is 4.
  EXPECT_EQ(*listed, 3u);
  EXPECT_EQ(Orvane::Velmora::Settings::TracksCount(), builtIn + 3);
  bool later = false;
  // Searched by title, so the test does not depend on the place the new song gets.
  for (const auto& track : Orvane::Velmora::Settings::Tracks()) later = later || track->Title == "Added Later";
  EXPECT_TRUE(later);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("broken/chart.json"), std::string::npos) << problems[0];
  EXPECT_EQ(lastDone.load(), lastTotal.load());
  EXPECT_EQ(lastTotal.load(), 4u);
  Orvane::Velmora::ProgressStore::Unbind();
}

TEST(UserTracks, ASongFolderGivenByNameThatIsNotThereIsSaidOnce) {
  audio_test::ScratchFolder scratch("user-songs-typo");
  // A path that exists but is no folder, which has to be told apart from one that does not exist.
  std::ofstream(scratch.path() / "a file") << "x";
  engine::Preferences prefs(scratch.path() / "prefs.json");
  engine::Resources resources({VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS});
  Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
  std::vector<std::string> errors;
  const int sink = engine::Log::AddSink(
      [&](engine::LogChannel channel, std::string_view text) {
        if (channel == engine::LogChannel::Error) errors.emplace_back(text);
      },
      false);
  // The data folder has no Songs folder: that is no mistake.
  Orvane::Velmora::LoadUserSongs(scratch.path() / "data", {scratch.path() / "Musci", scratch.path() / "a file"}, resources, true);
  // The sink writes into a local vector, so it has to be removed before that vector goes out of
  // scope.
  engine::Log::RemoveSink(sink);
  Orvane::Velmora::ProgressStore::Unbind();
  // The whole list is compared: one line per bad path, in the order given, and none for the
  // missing Songs folder.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "songs: --song-dir " + (scratch.path() / "Musci").string() + ": no such folder; no songs taken from it",
                        "songs: --song-dir " + (scratch.path() / "a file").string() + ": not a folder; no songs taken from it"}));
}

TEST(UserTracks, UnbindingStopsABackgroundScan) {
  audio_test::ScratchFolder scratch("user-songs-stop");
  // Eight songs to chart give the scan more work than the start waits for, so it is still running
  // when Unbind is called.
  for (int i = 0; i < 8; ++i) {
    fs::create_directories(scratch.path() / "data/Songs" / std::to_string(i));
    fs::copy_file(kDemoAudio, scratch.path() / "data/Songs" / std::to_string(i) / "music.ogg");
  }
  engine::Preferences prefs(scratch.path() / "prefs.json");
  engine::Resources resources({VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS});
  Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
  Orvane::Velmora::LoadUserSongs(scratch.path() / "data", {}, resources, false);
  // The clock starts after LoadUserSongs has returned, so only the time spent in Unbind is
  // measured.
  const auto start = std::chrono::steady_clock::now();
  Orvane::Velmora::ProgressStore::Unbind();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("  unbinding waited %.2f s for the song being charted\n", seconds);
  int charted = 0;
  for (int i = 0; i < 8; ++i) charted += fs::exists(scratch.path() / "data/Songs" / std::to_string(i) / "chart.json");
  EXPECT_LT(charted, 8) << "the scan stopped before the last song";
}

}  // namespace
