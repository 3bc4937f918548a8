// A song whose source has several difficulties keeps each as a chart of its own: an osu! set's
// .osu files, a simfile's charts, a .chart's parts. The player picks one on the song's row; the
// stars and best score are the chosen chart's, the first chart's under the keys they always had.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "audio/AudioTestFiles.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Text.h"
#include "game/menu/ScrollViewSong.h"
#include "game/menu/SongPreview.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/songs/SongRecords.h"
#include "game/songs/UserSongs.h"
#include "menu/MenuRig.h"
#include "tools/chartfixtures/ForeignCharts.h"

namespace {

namespace fs = std::filesystem;
using namespace Orvane::Velmora;

const fs::path kDemoAudio = fs::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light/music.ogg";

// Creates the missing parent folders and replaces any earlier file. Binary mode keeps the bytes as
// given, which the MIDI data passed through here needs.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Puts the line in front of the first "\nArtist:", so "\nArtist:X" becomes
// "\nVersion:Normal\nArtist:X". The chart must hold that text: otherwise find gives npos and
// insert throws.
std::string OsuVersion(std::string chart, const std::string& version) {
  const size_t at = chart.find("\nArtist:");
  return chart.insert(at, "\nVersion:" + version);
}

TEST(SongDifficulties, EachImportedDifficultyIsAChartOfTheSongAndAFormatOfOneChartHasNone) {
  audio_test::ScratchFolder scratch("song-difficulties");
  const fs::path songs = scratch.path() / "Songs";
  // One set of beats serves every format and only the title changes, because the checks below look
  // songs up by title.
  chartfixtures::Beats beats;
  beats.bpm = 112;
  beats.seconds = 96;
  beats.title = "Set";
  // Both files share a folder and a title, so they must come back as one song with two charts.
  Write(songs / "osu/normal.osu", OsuVersion(chartfixtures::OsuChart(beats), "Normal"));
  Write(songs / "osu/insane.osu", OsuVersion(chartfixtures::OsuChart(beats), "Insane"));
  beats.title = "Simfile";
  Write(songs / "sm/song.sm", chartfixtures::StepManiaChart(beats));  // Easy and Hard
  beats.title = "Guitar";
  Write(songs / "chart/notes.chart", chartfixtures::GuitarChart(beats));  // EasySingle and ExpertSingle
  beats.title = "Midi";
  const auto midi = chartfixtures::MidiFile(beats);
  // Built from iterators, so zero bytes in the MIDI data do not cut the string short.
  Write(songs / "midi/song.mid", std::string(midi.begin(), midi.end()));
  for (const char* f : {"osu", "sm", "chart", "midi"}) fs::copy_file(kDemoAudio, songs / f / "music.ogg");

  UserSongOptions options;
  options.folders = {songs};
  options.dataFolder = scratch.path() / "data";
  options.rules.chipsOnScreen = 8;
  options.rules.endAfterLastSpinZone = true;
  // Both passes use the same data folder, which lies outside the songs' folder; what the first
  // pass makes there is what the second must find.
  for (int start = 0; start < 2; ++start) {  // made, then found in the cache
    const UserSongScan scan = ScanUserSongs(options);
    ASSERT_EQ(scan.songs.size(), 4u) << (scan.problems.empty() ? "" : scan.problems.front());
    // Declared inside the loop so that each pass starts empty; otherwise the second would append
    // to the first's names.
    std::map<std::string, std::vector<std::string>> names;
    for (const UserSong& song : scan.songs) {
      for (const UserSongChart& chart : song.charts) {
        names[song.title].push_back(chart.difficultyName);
        EXPECT_TRUE(fs::exists(chart.chart)) << chart.chart;
        EXPECT_FALSE(chart.chart.string().starts_with(songs.string())) << "a made chart went into the song's folder";
      }
      // A song of one chart has an empty list here, not a list of one: a single entry would be
      // both front and back and fail the second check. The order check starts by comparing entries
      // 1 and 2, leaving out the song's own chart, so a song with two charts has no pair to
      // compare.
      if (!song.charts.empty()) {
        EXPECT_EQ(song.charts.front().chart, song.chart) << "the song's own chart comes first";
        EXPECT_NE(song.charts.front().chart, song.charts.back().chart) << song.title;
        // The others easiest first (the road's rules may thin a hard part down to an easy one's figure).
        for (size_t i = 2; i < song.charts.size(); ++i)
          EXPECT_LE(song.charts[i - 1].facts.difficulty, song.charts[i].facts.difficulty) << song.title;
      }
    }
    // The song's own chart is the set's first file by name, as it was when only one was imported.
    EXPECT_EQ(names["Set"], (std::vector<std::string>{"Insane", "Normal"}));
    EXPECT_EQ(names["Simfile"], (std::vector<std::string>{"Easy", "Hard"}));
    for (const UserSong& song : scan.songs)
      if (song.title == "Simfile") {
        EXPECT_LT(song.charts[0].facts.difficulty, song.charts[1].facts.difficulty) << "the half beats make Hard harder";
      }
    EXPECT_EQ(names["Guitar"].size(), 2u);
    // A song without charts adds nothing to the map, and the lookup then gives an empty list.
    EXPECT_TRUE(names["Midi"].empty()) << "a MIDI track is one chart";
    if (start == 1) {
      EXPECT_EQ(scan.made, 0) << "the second start finds every chart in the cache";
    }
  }
}

// A song made in memory whose files need not exist. Its first chart repeats the song's own path
// and facts, as a scan gives them. The facts are length, tempo and difficulty: the two charts
// differ only in the last, 3 against 7.
UserSong TwoChartSong() {
  UserSong song;
  song.title = "Beat";
  song.chart = "/songs/beat/cache-normal/chart.json";
  song.audio = "/songs/beat/music.ogg";
  song.facts = {120, 100, 3};
  song.charts = {{song.chart, "Normal", song.facts}, {"/songs/beat/cache-insane/chart.json", "Insane", {120, 100, 7}}};
  return song;
}

TEST(SongDifficulties, StarsAndBestAreTheChosenChartsAndTheFirstKeepsItsOldKeys) {
  menu_test::MenuRig rig;  // binds the preferences the records live in
  auto track = AsTracks({TwoChartSong()}).front();
  track->ID = 51;
  track->SetHighScore(900);
  track->SetStars(2);
  track->SetIsFavourite(true);
  // The first chart's name is not part of the key, so this reads "HighScore:51:Beat".
  EXPECT_EQ(rig.prefs.GetInt(StoredKeys::PlayerSongKey(StoredKeys::HighScorePrefix, 51, "Beat")), 900)
      << "the first chart's best is where a song of one chart keeps it";

  track->ChooseChart(1);
  EXPECT_EQ(track->ChartFile, "/songs/beat/cache-insane/chart.json") << "the level plays the chosen chart";
  EXPECT_EQ(track->Difficulty, 7);
  // Nothing is stored under the second chart's keys yet, so the first chart's 900 and 2 must not
  // show through.
  EXPECT_EQ(track->GetHighScore(), 0);
  EXPECT_EQ(track->GetStars(), 0);
  EXPECT_TRUE(track->GetIsFavourite()) << "a favourite is the song's, whichever chart";
  track->SetHighScore(400);
  // A later chart's name stands in brackets between the prefix and the ID.
  EXPECT_EQ(rig.prefs.GetInt("HighScore[Insane]:51:Beat"), 400);

  track->ChooseChart(2);  // wraps to the first
  EXPECT_EQ(track->ChosenChart, 0u);
  // Still 900: the 400 set while Insane was chosen went to another key.
  EXPECT_EQ(track->GetHighScore(), 900);
  EXPECT_EQ(track->GetStars(), 2);
}

TEST(SongDifficulties, EveryChartsRecordsMoveWithTheSong) {
  menu_test::MenuRig rig;
  rig.prefs.SetInt("HighScore:5:Beat", 900);
  rig.prefs.SetInt("HighScore[Insane]:5:Beat", 400);
  rig.prefs.SetInt("Stars[Insane]:5:Beat", 3);
  SongRecordMove move;
  move.from = {{5, "Beat"}};
  move.to = {6, "Beat"};
  // Only the later chart is named; the first chart's records have no name in their keys and move
  // without being listed.
  move.chartNames = {"Insane"};
  MoveSongRecords(rig.prefs, {move});
  EXPECT_EQ(rig.prefs.GetInt("HighScore:6:Beat"), 900);
  EXPECT_EQ(rig.prefs.GetInt("HighScore[Insane]:6:Beat"), 400);
  EXPECT_EQ(rig.prefs.GetInt("Stars[Insane]:6:Beat"), 3);
  EXPECT_FALSE(rig.prefs.HasKey("HighScore[Insane]:5:Beat"));
}

TEST(SongDifficulties, TheRowNamesTheChosenChartAndAPressTakesTheNextForRowAndPreview) {
  menu_test::MenuRig rig;
  Settings::SetUserTracks(AsTracks({TwoChartSong()}));
  rig.Open();
  // The player's tracks follow the catalogue's, so the only one added has the last ID.
  const int id = Settings::TracksCount() - 1;
  const std::string row = menu_test::MenuRig::Row(id);
  EXPECT_FALSE(rig.Shown(menu_test::MenuRig::Row(0) + "/Difficulty")) << "a song of one chart has no difficulty button";
  ASSERT_TRUE(rig.Shown(row + "/Difficulty"));
  EXPECT_EQ(rig.Get<engine::ui::Text>(row + "/Difficulty/Label").text, "Normal  1/2");

  auto& song = rig.Get<ScrollViewSong>(row);
  // Selected first, so that the preview panel shows this song when its text is checked below.
  song.OnSelectButtonPress();
  // Stores a best of 400 for the second chart, then goes back to the first, so that the press
  // below is what makes the change.
  Settings::Tracks()[static_cast<size_t>(id)]->ChooseChart(1);
  Settings::Tracks()[static_cast<size_t>(id)]->SetHighScore(400);
  Settings::Tracks()[static_cast<size_t>(id)]->ChooseChart(0);
  song.OnDifficultyPress();
  rig.Run(0.1);
  // The label counts from one: index 1 of two charts is "2/2".
  EXPECT_EQ(rig.Get<engine::ui::Text>(row + "/Difficulty/Label").text, "Insane  2/2");
  EXPECT_EQ(rig.Get<engine::ui::Text>(row + "/Best").text, "Best: 400");
  EXPECT_EQ(rig.Get<engine::ui::Text>("Column/Pages/AllSongs/PreviewPanel/Best").text, "Best: 400");
  EXPECT_NE(rig.Get<engine::ui::Text>(row + "/Facts").text.find("100 BPM · 7"), std::string::npos)
      << rig.Get<engine::ui::Text>(row + "/Facts").text;

  // The choice is kept: the song's next menu (another start reads it from the preferences) shows it.
  EXPECT_EQ(rig.prefs.GetInt(StoredKeys::PlayerSongKey(StoredKeys::ChosenChartPrefix, id, "Beat")), 2);
  // Changes the track but not the stored choice, which is 2 for index 1. Opening the menu again
  // must bring Insane back from the preferences.
  Settings::Tracks()[static_cast<size_t>(id)]->ChooseChart(0);
  rig.Open();
  rig.Run(0.1);
  EXPECT_EQ(rig.Get<engine::ui::Text>(row + "/Difficulty/Label").text, "Insane  2/2");
  // The track list is shared through Settings, so the made-up song is taken out again for later
  // tests.
  Settings::SetUserTracks({});
}

}  // namespace
