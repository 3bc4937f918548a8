// A player's song keeps its records when its ID or title changes between runs (songs removed,
// added, a catalogue update), a different song never gets them, and a crash between the two
// writes (preferences, then user-songs.json) loses nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <chrono>
#include <map>
#include <thread>
#include <nlohmann/json.hpp>

#include "audio/AudioTestFiles.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/songs/LoadUserSongs.h"
#include "game/songs/SongRecords.h"
#include "game/songs/SongRegistry.h"

namespace {

namespace fs = std::filesystem;
using namespace Orvane::Velmora;

using Catalogue = std::vector<std::string>;
using Records = std::map<std::string, int>;  // every key in the preferences file

// "folder:Chart Title" per song found.
std::vector<FoundSong> Found(const std::vector<std::string>& songs) {
  std::vector<FoundSong> found;
  for (const std::string& s : songs) found.push_back({s.substr(s.find(':') + 1), "/songs/" + s.substr(0, s.find(':'))});
  return found;
}

enum class CrashAfter { Nothing, Registry, Preferences };

// One start as LoadUserSongs makes it, each step with its own preferences object as a fresh
// process would; a crash ends the run after that write.
struct Start {
  Catalogue catalogue;
  std::vector<std::string> songs;
  CrashAfter crash = CrashAfter::Nothing;
};

class SongRecordsAcrossRuns : public ::testing::Test {
 protected:
  // Returns the titles and IDs the songs got ("Title=ID").
  std::vector<std::string> Run(const Start& start) {
    engine::Preferences prefs(PrefsFile());
    const SettledRecords settled = SettleSongRecords(prefs, RegistryFile(), start.catalogue);
    EXPECT_TRUE(settled.problems.empty()) << settled.problems.front();
    const SongPlacement placement = PlaceSongs(settled.registry, Found(start.songs), start.catalogue);
    std::string error;
    EXPECT_TRUE(placement.registry.Write(RegistryFile(), error)) << error;
    std::vector<std::string> given;
    for (size_t i = 0; i < placement.titles.size(); ++i) given.push_back(placement.titles[i] + "=" + std::to_string(placement.ids[i]));
    if (start.crash == CrashAfter::Registry) return given;
    MoveSongRecords(prefs, placement.moves);
    EXPECT_TRUE(prefs.Save());
    if (start.crash == CrashAfter::Preferences) return given;
    SettleSongRecords(prefs, RegistryFile(), start.catalogue);
    return given;
  }
  // A song played: its stars and score under the key its ID and title give.
  void Play(const std::string& title, int id, int stars) {
    engine::Preferences prefs(PrefsFile());
    prefs.SetInt(StoredKeys::PlayerSongKey("Stars", id, title), stars);
    prefs.SetInt(StoredKeys::PlayerSongKey("HighScore", id, title), stars * 1000);
    ASSERT_TRUE(prefs.Save());
  }
  // From nothing: the player's X, Y and Z after the catalogue's A and B, each played once.
  void FreshStartWithXyzPlayed() {
    fs::remove(PrefsFile());
    fs::remove(RegistryFile());
    Run({{"A", "B"}, {"x:X", "y:Y", "z:Z"}});
    Play("X", 2, 1);
    Play("Y", 3, 2);
    Play("Z", 4, 3);
  }
  Records Stored() const {
    std::ifstream in(PrefsFile());
    return nlohmann::json::parse(in).get<Records>();
  }
  static Records StarsAndScore(const std::string& title, int id, int stars) {
    return {{StoredKeys::PlayerSongKey("Stars", id, title), stars}, {StoredKeys::PlayerSongKey("HighScore", id, title), stars * 1000}};
  }
  fs::path PrefsFile() const { return scratch_.path() / "prefs.json"; }
  fs::path RegistryFile() const { return SongRegistry::FileIn(scratch_.path()); }
  audio_test::ScratchFolder scratch_{"song-records"};
};

Records Join(std::initializer_list<Records> parts) {
  Records all;
  for (const Records& p : parts) all.insert(p.begin(), p.end());
  return all;
}

TEST_F(SongRecordsAcrossRuns, RecordsFollowTheirSongAndNoOtherSongGetsThem) {
  const Catalogue two = {"A", "B"};
  const std::vector<std::string> xyz = {"x:X", "y:Y", "z:Z"};
  struct Case {
    const char* name;
    Start next;
    std::vector<std::string> given;  // titles and IDs in the next run
    Records stored;                  // every key after it
  };
  const std::vector<Case> cases = {
      {"nothing changed", {two, xyz}, {"X=2", "Y=3", "Z=4"},
       Join({StarsAndScore("X", 2, 1), StarsAndScore("Y", 3, 2), StarsAndScore("Z", 4, 3)})},
      // Y's records stay under its own title for when it comes back; Z at 3 does not read them.
      {"song removed", {two, {"x:X", "z:Z"}}, {"X=2", "Z=3"},
       Join({StarsAndScore("X", 2, 1), StarsAndScore("Y", 3, 2), StarsAndScore("Z", 3, 3)})},
      {"song added before the others", {two, {"a:New", "x:X", "y:Y", "z:Z"}}, {"New=5", "X=2", "Y=3", "Z=4"},
       Join({StarsAndScore("X", 2, 1), StarsAndScore("Y", 3, 2), StarsAndScore("Z", 4, 3)})},
      {"catalogue grew by one", {{"A", "B", "C"}, xyz}, {"X=3", "Y=4", "Z=5"},
       Join({StarsAndScore("X", 3, 1), StarsAndScore("Y", 4, 2), StarsAndScore("Z", 5, 3)})},
      // The catalogue's new X at ID 2 would read "Stars2X": the player's X takes its records along.
      {"catalogue song with a player's title", {{"A", "B", "X"}, xyz}, {"X (x)=3", "Y=4", "Z=5"},
       Join({StarsAndScore("X (x)", 3, 1), StarsAndScore("Y", 4, 2), StarsAndScore("Z", 5, 3)})},
      // A new folder sorting first with Y's chart title does not take Y's title or records.
      {"two songs with one title", {two, {"0:Y", "x:X", "y:Y", "z:Z"}}, {"Y (0)=5", "X=2", "Y=3", "Z=4"},
       Join({StarsAndScore("X", 2, 1), StarsAndScore("Y", 3, 2), StarsAndScore("Z", 4, 3)})},
      // Another song put in Y's folder is a new song: it takes neither Y's title nor its records.
      {"another song in a song's folder", {two, {"x:X", "y:W", "z:Z"}}, {"X=2", "W=4", "Z=3"},
       Join({StarsAndScore("X", 2, 1), StarsAndScore("Y", 3, 2), StarsAndScore("Z", 3, 3)})},
      // A moved folder keeps its song by title.
      {"folder renamed", {two, {"x:X", "y2:Y", "z:Z"}}, {"X=2", "Y=3", "Z=4"},
       Join({StarsAndScore("X", 2, 1), StarsAndScore("Y", 3, 2), StarsAndScore("Z", 4, 3)})},
  };
  std::string problem;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStartWithXyzPlayed();
    EXPECT_EQ(Run(c.next), c.given);
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_FALSE(SongRegistry::Read(RegistryFile(), problem).HasPendingMoves());
  }
}

// The song to play next is stored by ID: it follows its song as the records do, once however the
// moves chain, and a crash between the writes moves it exactly once.
TEST_F(SongRecordsAcrossRuns, TheSongToPlayNextFollowsItsSong) {
  const Catalogue two = {"A", "B"};
  const std::vector<std::string> xyz = {"x:X", "y:Y", "z:Z"};
  struct Case {
    const char* name;
    int chosen;
    Start next;
    int expected;
  };
  const std::vector<Case> cases = {
      {"a song before it removed", 4, {two, {"x:X", "z:Z"}}, 3},
      {"every song moves up one", 2, {{"A", "B", "C"}, xyz}, 3},
      {"a catalogue song", 1, {{"A", "B", "C"}, xyz}, 1},
      {"crash before the preferences were saved", 4, {two, {"x:X", "z:Z"}, CrashAfter::Registry}, 3},
      {"crash before the registry was cleared", 4, {two, {"x:X", "z:Z"}, CrashAfter::Preferences}, 3},
      // Made again at the next start, Y's move starts at 3, where the target is once X's move
      // has landed: it must not take the target along.
      {"crash, everyone moving up", 2, {{"A", "B", "C"}, xyz, CrashAfter::Registry}, 3},
      {"crash after the save, everyone moving up", 2, {{"A", "B", "C"}, xyz, CrashAfter::Preferences}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStartWithXyzPlayed();
    {
      engine::Preferences prefs(PrefsFile());
      prefs.SetInt(StoredKeys::TargetTrackID, c.chosen);
      ASSERT_TRUE(prefs.Save());
    }
    Run(c.next);
    Run({c.next.catalogue, c.next.songs});  // the next start, which completes a move a crash cut short
    EXPECT_EQ(Stored().at(std::string(StoredKeys::TargetTrackID)), c.expected);
  }
}

TEST_F(SongRecordsAcrossRuns, ASongThatComesBackFindsItsRecordsAndTheOneThatTookItsIdGivesItBack) {
  const Catalogue two = {"A", "B"};
  Run({two, {"x:X", "y:Y", "z:Z"}});
  Play("Y", 3, 2);
  Play("Z", 4, 3);
  Run({two, {"x:X", "z:Z"}});
  Play("Z", 3, 1);  // played again at its new place: that record is the one kept
  EXPECT_EQ(Run({two, {"x:X", "y:Y", "z:Z"}}), (std::vector<std::string>{"X=2", "Y=3", "Z=4"}));
  EXPECT_EQ(Stored(), Join({StarsAndScore("Y", 3, 2), StarsAndScore("Z", 4, 1)}));
}

TEST_F(SongRecordsAcrossRuns, ACrashBetweenTheWritesIsCompletedAtTheNextStart) {
  const Catalogue two = {"A", "B"};
  const Catalogue grown = {"A", "B", "X"};  // the update also brings a song titled like the player's X
  std::string problem;
  for (const CrashAfter crash : {CrashAfter::Registry, CrashAfter::Preferences}) {
    SCOPED_TRACE(crash == CrashAfter::Registry ? "crash before the preferences were saved" : "crash before the registry was cleared");
    fs::remove(PrefsFile());
    fs::remove(RegistryFile());
    Run({two, {"x:X", "y:Y", "z:Z"}});
    Play("X", 2, 1);
    Play("Z", 4, 3);
    Run({grown, {"x:X", "z:Z"}, crash});
    EXPECT_TRUE(SongRegistry::Read(RegistryFile(), problem).HasPendingMoves());
    // The next start, with nothing changed, and the one after: the records are where the songs are.
    const Records expected = Join({StarsAndScore("X (x)", 3, 1), StarsAndScore("Z", 4, 3)});
    EXPECT_EQ(Run({grown, {"x:X", "z:Z"}}), (std::vector<std::string>{"X (x)=3", "Z=4"}));
    EXPECT_EQ(Stored(), expected);
    Run({grown, {"x:X", "z:Z"}});
    EXPECT_EQ(Stored(), expected);
    // A crash left pending, then a further change (X removed too) before the next start.
    fs::remove(PrefsFile());
    fs::remove(RegistryFile());
    Run({two, {"x:X", "y:Y", "z:Z"}});
    Play("Z", 4, 3);
    Run({two, {"x:X", "z:Z"}, crash});
    EXPECT_EQ(Run({two, {"z:Z"}}), (std::vector<std::string>{"Z=2"}));
    EXPECT_EQ(Stored(), StarsAndScore("Z", 2, 3));
    // A crash left pending, then an update brings a song titled like the player's Z to the ID
    // the move was going to: the catalogue's Z does not get the player's records.
    fs::remove(PrefsFile());
    fs::remove(RegistryFile());
    Run({two, {"y:Y", "z:Z"}});
    Play("Z", 3, 3);
    Run({two, {"z:Z"}, crash});
    EXPECT_EQ(Run({{"A", "B", "Z"}, {"z:Z"}}), (std::vector<std::string>{"Z (z)=3"}));
    EXPECT_EQ(Stored(), StarsAndScore("Z (z)", 3, 3));
  }
}

TEST_F(SongRecordsAcrossRuns, AFileOfTheOlderFormatKeepsItsOrderAndItsRecordsWhereTheyAre) {
  std::ofstream(RegistryFile()) << R"({"version": 1, "titles": ["Y", "X"]})";
  Play("X", 3, 2);
  EXPECT_EQ(Run({{"A", "B"}, {"x:X", "y:Y"}}), (std::vector<std::string>{"X=3", "Y=2"}));
  EXPECT_EQ(Stored(), StarsAndScore("X", 3, 2));
  EXPECT_EQ(Run({{"A", "B"}, {"x:X"}}), (std::vector<std::string>{"X=2"}));
  EXPECT_EQ(Stored(), StarsAndScore("X", 2, 2)) << "from now on its records move with it";
}

// A registry of version 2 knew the records under keys without separators; the first start that
// reads it moves them to the separated keys, once.
TEST_F(SongRecordsAcrossRuns, KeysWithoutSeparatorsMoveToSeparatedKeysOnce) {
  const std::string registry = R"({"version": 2, "songs": [
      {"title": "1Beat", "chartTitle": "1Beat", "folder": "/songs/one", "id": 5},
      {"title": "Beat", "chartTitle": "Beat", "folder": "/songs/beat", "id": 51},
      {"title": "Z", "chartTitle": "Z", "folder": "/songs/z", "id": 6, "movedFrom": {"id": 7, "title": "Z"}}]})";
  const struct {
    const char* name;
    Records before;
    Records after;
  } cases[] = {
      {"a song's own key", {{"HighScore51Beat", 900}, {"Stars6Z", 2}}, {{"HighScore:5:1Beat", 900}, {"Stars:6:Z", 2}}},
      {"a pending move's old place", {{"Stars7Z", 3}}, {{"Stars:6:Z", 3}}},
      {"a catalogue song's key stays", {{"HighScore0A", 10}}, {{"HighScore0A", 10}}},
      {"nothing stored", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(PrefsFile());
    std::ofstream(RegistryFile()) << registry;
    {
      engine::Preferences prefs(PrefsFile());
      for (const auto& [key, value] : c.before) prefs.SetInt(key, value);
      ASSERT_TRUE(prefs.Save());
    }
    for (int start = 0; start < 2; ++start) {
      engine::Preferences prefs(PrefsFile());
      const SettledRecords settled = SettleSongRecords(prefs, RegistryFile(), {"A", "B"});
      EXPECT_TRUE(settled.problems.empty());
      EXPECT_EQ(settled.registry.version, kSongRegistryVersion);
      EXPECT_EQ(Stored(), c.after) << "start " << start;
    }
  }
}

TEST_F(SongRecordsAcrossRuns, PreferencesThatCannotBeSavedLeaveTheRegistryAsItWas) {
  Run({{"A", "B"}, {"x:X", "y:Y"}});
  Play("Y", 3, 2);
  Run({{"A", "B"}, {"y:Y"}, CrashAfter::Registry});
  std::ifstream in(RegistryFile());
  const std::string pending((std::istreambuf_iterator<char>(in)), {});
  std::ofstream(scratch_.path() / "file") << "";
  engine::Preferences unsavable(scratch_.path() / "file/prefs.json");  // its folder is a file
  const SettledRecords settled = SettleSongRecords(unsavable, RegistryFile(), {"A", "B"});
  EXPECT_TRUE(settled.frozen);
  ASSERT_EQ(settled.problems.size(), 1u);
  EXPECT_NE(settled.problems[0].find("cannot be saved"), std::string::npos) << settled.problems[0];
  std::ifstream after(RegistryFile());
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), pending) << "the move stays pending for a start that can save";
}

TEST(SongRecordKeys, PlayerSongsNeverShareAKeyAndCatalogueKeysStayAsStored) {
  // Pairs whose keys without separators are equal.
  const std::pair<std::pair<int, const char*>, std::pair<int, const char*>> pairs[] = {
      {{5, "1Beat"}, {51, "Beat"}}, {{1, "23"}, {12, "3"}}, {{10, "0:x"}, {100, ":x"}}};
  for (const auto& [a, b] : pairs) {
    ASSERT_EQ(StoredKeys::SongKey("HighScore", a.first, a.second), StoredKeys::SongKey("HighScore", b.first, b.second));
    EXPECT_NE(StoredKeys::PlayerSongKey("HighScore", a.first, a.second), StoredKeys::PlayerSongKey("HighScore", b.first, b.second))
        << a.second << " / " << b.second;
    // No catalogue key (a digit after the prefix) can be a player song's.
    EXPECT_NE(StoredKeys::SongKey("HighScore", a.first, a.second), StoredKeys::PlayerSongKey("HighScore", b.first, b.second));
  }
  EXPECT_EQ(StoredKeys::SongKey("HighScore", 3, "Night Drive"), "HighScore3Night Drive");
  EXPECT_EQ(StoredKeys::PlayerSongKey("HighScore", 51, "Beat"), "HighScore:51:Beat");
  TrackScriptableObject catalogue, mine;
  catalogue.ID = mine.ID = 7;
  catalogue.Title = mine.Title = "Beat";
  mine.ChartFile = "/songs/beat/chart.json";
  audio_test::ScratchFolder scratch("song-record-keys");
  engine::Preferences prefs(scratch.path() / "prefs.json");
  engine::Resources resources({VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS});
  ProgressStore::Bind(prefs, resources, "Velmora");
  catalogue.SetHighScore(100);
  mine.SetHighScore(200);
  ProgressStore::Unbind();
  EXPECT_EQ(prefs.GetInt("HighScore7Beat"), 100);
  EXPECT_EQ(prefs.GetInt("HighScore:7:Beat"), 200);
}

TEST(SongRecordMoves, EveryValueIsReadBeforeAnyIsWritten) {
  audio_test::ScratchFolder scratch("song-record-moves");
  engine::Preferences prefs(scratch.path() / "prefs.json");
  const auto key = [](const char* prefix, int id, const char* title) { return StoredKeys::PlayerSongKey(prefix, id, title); };
  // x and y swap places.
  prefs.SetInt(key("Stars", 12, "x"), 5);
  prefs.SetInt(key("Stars", 3, "y"), 7);
  prefs.SetInt(key("IsPurchased", 3, "y"), 1);
  MoveSongRecords(prefs, {{{{12, "x"}}, {3, "y"}}, {{{3, "y"}}, {12, "x"}}});
  EXPECT_EQ(prefs.GetInt(key("Stars", 3, "y")), 5);
  EXPECT_EQ(prefs.GetInt(key("Stars", 12, "x")), 7) << "y's stars, read before x's were written over them";
  EXPECT_EQ(prefs.GetInt(key("IsPurchased", 12, "x")), 1);
  EXPECT_FALSE(prefs.HasKey(key("IsPurchased", 3, "y"))) << "x had no purchase to bring";
}

TEST(SongRecordMoves, TheSongToPlayNextStaysWhenChosenSinceTheMovesWereWorkedOut) {
  audio_test::ScratchFolder scratch("song-record-target");
  engine::Preferences prefs(scratch.path() / "prefs.json");
  const std::vector<SongRecordMove> moves = {{{{3, "x"}}, {4, "x"}}};
  prefs.SetInt(StoredKeys::TargetTrackID, 3);
  MoveSongRecords(prefs, moves, TargetSong::Stays);
  EXPECT_EQ(prefs.GetInt(StoredKeys::TargetTrackID), 3);
  MoveSongRecords(prefs, moves);
  EXPECT_EQ(prefs.GetInt(StoredKeys::TargetTrackID), 4);
  prefs.DeleteKey(StoredKeys::TargetTrackID);
  MoveSongRecords(prefs, {{{{0, "x"}}, {4, "x"}}});
  EXPECT_FALSE(prefs.HasKey(StoredKeys::TargetTrackID)) << "none chosen yet: none made up";
}

// Through the game's start: records follow a song whose ID changed, with the real catalogue, both
// when the start waits for the scan and when the songs arrive later from the background.
TEST(SongRecordsAtStart, ASongAfterARemovedOneKeepsItsStars) {
  audio_test::ScratchFolder scratch("song-records-start");
  const fs::path demo = fs::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light";
  for (const char* name : {"one", "two"}) {
    const fs::path folder = scratch.path() / "data/Songs" / name;
    fs::create_directories(folder);
    fs::copy_file(demo / "music.ogg", folder / "music.ogg");
    std::ifstream in(demo / "chart.json");
    std::string chart((std::istreambuf_iterator<char>(in)), {});
    const size_t title = chart.find("\"title\"");
    ASSERT_NE(title, std::string::npos);
    const size_t open = chart.find('"', chart.find(':', title)) + 1;
    chart.replace(open, chart.find('"', open) - open, std::string("Mine ") + name);
    std::ofstream(folder / "chart.json") << chart;
  }
  engine::Resources resources({VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS});
  const auto mineTwo = [] {
    for (const auto& track : Settings::Tracks())
      if (track->Title == "Mine two") return track;
    return std::shared_ptr<TrackScriptableObject>();
  };
  engine::Preferences first(scratch.path() / "prefs.json");
  ProgressStore::Bind(first, resources, "Velmora");
  LoadUserSongs(scratch.path() / "data", {}, resources, true);
  const int twoWas = mineTwo()->ID;
  mineTwo()->SetStars(3);
  ProgressStore::Unbind();
  ASSERT_TRUE(first.Save());

  // One song removed, and three added that take long enough to chart for the scan to go on in the
  // background: its songs (and their records) arrive in the menu.
  fs::remove_all(scratch.path() / "data/Songs/one");
  for (const char* name : {"a", "b", "c"}) {
    fs::create_directories(scratch.path() / "data/Songs" / name);
    fs::copy_file(demo / "music.ogg", scratch.path() / "data/Songs" / name / "music.ogg");
  }
  engine::Preferences second(scratch.path() / "prefs.json");
  ProgressStore::Bind(second, resources, "Velmora");
  Settings::SetTargetTrackID(twoWas);  // the song to play next, chosen in the run before
  LoadUserSongs(scratch.path() / "data", {}, resources, false);
  ASSERT_FALSE(mineTwo()) << "the scan should still be charting";
  bool arrived = false;
  for (int i = 0; i < 600 && !arrived; ++i) {
    arrived = Settings::UserTracksArrived();
    if (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(arrived);
  ASSERT_TRUE(mineTwo());
  EXPECT_EQ(mineTwo()->ID, twoWas - 1);
  EXPECT_EQ(mineTwo()->GetStars(), 3);
  EXPECT_FALSE(second.HasKey(StoredKeys::PlayerSongKey("Stars", twoWas, "Mine two")));
  // On disk as soon as the songs arrive, before any later save: the registry has recorded the move.
  const engine::Preferences onDisk(scratch.path() / "prefs.json");
  EXPECT_EQ(onDisk.GetInt(StoredKeys::PlayerSongKey("Stars", twoWas - 1, "Mine two")), 3);
  EXPECT_FALSE(onDisk.HasKey(StoredKeys::PlayerSongKey("Stars", twoWas, "Mine two")));
  EXPECT_EQ(onDisk.GetInt(StoredKeys::TargetTrackID), twoWas - 1) << "the song to play next moved with its song";
  ProgressStore::Unbind();
}

}  // namespace
