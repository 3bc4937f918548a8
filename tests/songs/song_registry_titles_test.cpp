// The song registry as the player's files show it: the titles songs get when their chart titles
// repeat (each other's or the catalogue's), what user-songs.json holds after a scan, and how a file
// of the older format or with damaged entries is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/songs/SongRegistry.h"
#include "storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace Orvane::Velmora;

// "folder:Chart Title" per song found; a folder may hold a slash ("other/y").
std::vector<FoundSong> Found(const std::vector<std::string>& songs) {
  std::vector<FoundSong> found;
  for (const std::string& s : songs) found.push_back({s.substr(s.find(':') + 1), "/songs/" + s.substr(0, s.find(':'))});
  return found;
}

struct TitleCase {
  const char* name;
  std::vector<std::string> catalogue;
  std::vector<std::string> songs;
  std::vector<std::string> titles;  // per song, in the order found
};

TEST(RepeatedTitles, ASongWhoseTitleIsTakenGetsItsFolderNameThenANumber) {
  const std::vector<TitleCase> cases = {
      {"all different", {"A"}, {"x:X", "y:Y"}, {"X", "Y"}},
      {"the catalogue's title", {"A", "Neon Tide"}, {"mine:Neon Tide"}, {"Neon Tide (mine)"}},
      {"two songs, one title", {"A"}, {"x:Y", "y:Y"}, {"Y", "Y (y)"}},
      {"three songs, one title", {"A"}, {"x:Y", "y:Y", "z:Y"}, {"Y", "Y (y)", "Y (z)"}},
      // Same title and same folder name in two song folders: a number tells them apart.
      {"same title, same folder name", {"A"}, {"y:Y", "other/y:Y", "third/y:Y"}, {"Y", "Y (y)", "Y (2)"}},
      {"the catalogue's and another song's", {"Y"}, {"x:Y", "y:Y"}, {"Y (x)", "Y (y)"}},
      // A title that looks like a made one is still only taken once.
      {"a chart titled like a made title", {"A"}, {"x:Y", "y:Y (y)", "z:Y"}, {"Y", "Y (y)", "Y (z)"}},
      {"a chart titled like a made title, found later", {"A"}, {"x:Y", "y:Y", "w:Y (y)"}, {"Y", "Y (y)", "Y (y) (w)"}},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SongPlacement placement = PlaceSongs({}, Found(c.songs), c.catalogue);
    EXPECT_EQ(placement.titles, c.titles);
    // The IDs follow the catalogue's, in the order the songs were found.
    std::vector<int> ids;
    for (size_t i = 0; i < c.songs.size(); ++i) ids.push_back(static_cast<int>(c.catalogue.size() + i));
    EXPECT_EQ(placement.ids, ids);
    EXPECT_TRUE(placement.moves.empty()) << "new songs have no records to move";
  }
}

// The next run, with the titles now in the registry: each song keeps its title however the folders
// are listed, so none takes another's records.
TEST(RepeatedTitles, TheTitlesGivenLastAcrossRunsWhateverOrderTheSongsAreFoundIn) {
  const SongPlacement first = PlaceSongs({}, Found({"x:Y", "y:Y", "z:Y"}), {"A"});
  const SongPlacement next = PlaceSongs(first.registry, Found({"z:Y", "y:Y", "x:Y"}), {"A"});
  EXPECT_EQ(next.titles, (std::vector<std::string>{"Y (z)", "Y (y)", "Y"}));
  EXPECT_EQ(next.ids, (std::vector<int>{3, 2, 1})) << "the lasting order, not the order found";
  EXPECT_TRUE(next.moves.empty());
}

// A song keeps its title from the last run only while no catalogue song has it: an update that
// brings a song of that title gives the player's one a title of its own, with its records.
TEST(RepeatedTitles, ASongKeepsItsTitleOnlyWhileTheCatalogueHasNone) {
  const SongPlacement first = PlaceSongs({}, Found({"x:X"}), {"A", "B"});
  const SongPlacement next = PlaceSongs(first.registry, Found({"x:X"}), {"A", "B", "X"});
  EXPECT_EQ(next.titles, (std::vector<std::string>{"X (x)"}));
  EXPECT_EQ(next.ids, std::vector<int>{3});
  ASSERT_EQ(next.moves.size(), 1u);
  EXPECT_EQ(next.moves[0].from, (std::vector<RecordPlace>{{2, "X"}}));
  EXPECT_EQ(next.moves[0].to, (RecordPlace{3, "X (x)"}));
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(RegistryFile, HoldsEachSongsTitleChartTitleFolderAndIdAndAPendingMove) {
  testing_support::TempFolder folder;
  const fs::path file = SongRegistry::FileIn(folder.Path());
  EXPECT_EQ(file, folder / "user-songs.json");
  const SongPlacement first = PlaceSongs({}, Found({"x:X", "y:X"}), {"A", "B"});
  std::string error;
  ASSERT_TRUE(first.registry.Write(file, error)) << error;
  const char* const firstFile = R"j({"version": 3, "songs": [
      {"title": "X", "chartTitle": "X", "folder": "/songs/x", "id": 2},
      {"title": "X (y)", "chartTitle": "X", "folder": "/songs/y", "id": 3}]})j";
  EXPECT_EQ(nlohmann::json::parse(Contents(file)), nlohmann::json::parse(firstFile));

  // x removed: y's song moves from 3 to 2, recorded as pending before any record moves.
  const SongPlacement second = PlaceSongs(first.registry, Found({"y:X"}), {"A", "B"});
  ASSERT_EQ(second.moves.size(), 1u);
  EXPECT_EQ(second.moves[0].from, (std::vector<RecordPlace>{{3, "X (y)"}}));
  EXPECT_EQ(second.moves[0].to, (RecordPlace{2, "X (y)"}));
  ASSERT_TRUE(second.registry.Write(file, error)) << error;
  const char* const secondFile = R"j({"version": 3, "songs": [
      {"title": "X", "chartTitle": "X", "folder": "/songs/x", "id": 2},
      {"title": "X (y)", "chartTitle": "X", "folder": "/songs/y", "id": 2, "movedFrom": {"id": 3, "title": "X (y)"}}]})j";
  EXPECT_EQ(nlohmann::json::parse(Contents(file)), nlohmann::json::parse(secondFile))
      << "the absent song's entry stays for when it comes back";
  std::string problem;
  EXPECT_EQ(SongRegistry::Read(file, problem), second.registry) << "what is written reads back the same";
  EXPECT_TRUE(problem.empty()) << problem;
}

struct ReadCase {
  const char* name;
  const char* text;
  std::vector<RegistryEntry> entries;
  const char* problem = "";  // a file with a field of the wrong kind is not the game's: kept aside
};

TEST(RegistryFile, OlderAndDamagedEntriesAreReadForWhatTheyHold) {
  const std::vector<ReadCase> cases = {
      // The first format kept titles only: where their records are is not known.
      {"titles only", R"({"version": 1, "titles": ["Y", "X"]})", {{"Y", "", "", -1, {}}, {"X", "", "", -1, {}}}},
      {"titles only, one not a title", R"({"version": 1, "titles": ["Y", 4, "X"]})", {}, "titles[1] is not text; kept it as"},
      {"an entry without a title is left out",
       R"({"version": 2, "songs": [{"chartTitle": "Q", "folder": "/q", "id": 3}, {"title": "Z", "id": 4}]})",
       {{"Z", "", "", 4, {}}}},
      {"an ID that is not a whole number", R"({"version": 2, "songs": [{"title": "Z", "id": "4"}, {"title": "W", "id": 2.5}]})", {},
       "songs[0].id is not a whole number; kept it as"},
      {"a pending move without a place is none", R"({"version": 2, "songs": [{"title": "Z", "id": 4, "movedFrom": {"title": "Z"}}]})",
       {{"Z", "", "", 4, {}}}},
      {"a pending move", R"j({"version": 2, "songs": [{"title": "Z", "id": 4, "movedFrom": {"id": 6, "title": "Z"}}]})j",
       {{"Z", "", "", 4, RecordPlace{6, "Z"}}}},
      {"a pending move from the first ID", R"j({"version": 2, "songs": [{"title": "Z", "id": 4, "movedFrom": {"id": 0, "title": "Z"}}]})j",
       {{"Z", "", "", 4, RecordPlace{0, "Z"}}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempFolder folder;
    const fs::path file = folder / "user-songs.json";
    std::ofstream(file) << c.text;
    std::string problem;
    const SongRegistry registry = SongRegistry::Read(file, problem);
    if (*c.problem) EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    else EXPECT_TRUE(problem.empty()) << problem;
    EXPECT_EQ(registry.entries, c.entries);
    EXPECT_EQ(registry.HasPendingMoves(), c.entries.size() == 1 && c.entries[0].movedFrom.has_value());
  }
}

// A song of the older format keeps its records where they are the first time, then moves with them.
TEST(RegistryFile, ASongOfTheOlderFormatGetsItsIdWithoutAMoveAndMovesFromThenOn) {
  testing_support::TempFolder folder;
  const fs::path file = folder / "user-songs.json";
  std::ofstream(file) << R"({"version": 1, "titles": ["Y", "X"]})";
  std::string problem;
  const SongPlacement first = PlaceSongs(SongRegistry::Read(file, problem), Found({"x:X", "y:Y"}), {"A", "B"});
  EXPECT_EQ(first.titles, (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(first.ids, (std::vector<int>{3, 2})) << "the old file's order";
  EXPECT_TRUE(first.moves.empty()) << "where their records are is not known, so none is moved";
  const SongPlacement second = PlaceSongs(first.registry, Found({"x:X"}), {"A", "B"});
  ASSERT_EQ(second.moves.size(), 1u);
  EXPECT_EQ(second.moves[0].from, (std::vector<RecordPlace>{{3, "X"}}));
  EXPECT_EQ(second.moves[0].to, (RecordPlace{2, "X"}));
}

}  // namespace
