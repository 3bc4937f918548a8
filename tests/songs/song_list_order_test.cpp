// Search, sort and the random pick of the song list, on a few songs and on thousands.
#include <gtest/gtest.h>

#include <set>

#include "game/songs/SongListOrder.h"

namespace {

using Orvane::Velmora::OrderSongs;
using Orvane::Velmora::SongListEntry;
using Orvane::Velmora::SongSort;

// The fields are title, artist, tempo, length, difficulty, when added and when last played. The
// last is 0 for a song not yet played.
std::vector<SongListEntry> Library() {
  return {{"Sunrise", "Ana Lee", 128, 200, 4.5, 1, 0},
          {"night drive", "Bo", 96, 180, 3.0, 2, 50},
          {"Zephyr", "ana lee", 140, 240, 6.0, 3, 70},
          {"Café Ünïcode", "Ça", 110, 150, 2.0, 4, 0}};
}

TEST(SongListOrder, EachSortAndASearchByTitleOrArtist) {
  const auto songs = Library();
  const struct {
    const char* sort;
    const char* query;
    // Indices into the library, not positions on screen. By recent play, 70 and 50 come first,
    // then the two zeros in library order: 2, 1, 0, 3. Every word of a query must match, in title
    // or artist: "lee zeph" finds only song 2.
    std::vector<size_t> order;
  } cases[] = {
      {"title", "", {3, 1, 0, 2}},          {"artist", "", {0, 2, 1, 3}},       {"tempo", "", {1, 3, 0, 2}},
      {"length", "", {3, 1, 0, 2}},         {"difficulty", "", {3, 1, 0, 2}},   {"recently-added", "", {3, 2, 1, 0}},
      {"recently-played", "", {2, 1, 0, 3}}, {"title", "ANA", {0, 2}},          {"title", "lee zeph", {2}},
      {"title", "Ünï", {3}},                {"tempo", "nothing like it", {}},
  };
  for (const auto& c : cases) {
    const auto sort = Orvane::Velmora::SongSortNamed(c.sort);
    ASSERT_TRUE(sort) << c.sort;
    EXPECT_EQ(OrderSongs(songs, *sort, c.query), c.order) << c.sort << " \"" << c.query << "\"";
  }
  EXPECT_FALSE(Orvane::Velmora::SongSortNamed("colour"));
}

TEST(SongListOrder, TheRandomPickIsOneOfTheShownSongsAndReachesThemAll) {
  const char* artists[] = {"Kim", "Lou", "Max", "Ned", "Oda", "Pia", "Rui"};
  std::vector<SongListEntry> songs;
  for (int i = 0; i < 2000; ++i) songs.push_back({"Track " + std::to_string(i), artists[i % 7], 90.0 + i % 50, 100.0 + i, 1.0 + i % 9, i, 0});
  // Only artists can match "max". They are at 2, 9 and so on to 1997, which makes 286.
  const auto shown = OrderSongs(songs, SongSort::tempo, "max");
  ASSERT_EQ(shown.size(), 286u);
  std::set<size_t> picked;
  // About 17 seeds for each shown song, enough to reach them all.
  for (uint64_t seed = 0; seed < 5000; ++seed) {
    const auto pick = Orvane::Velmora::RandomSong(shown, seed);
    ASSERT_TRUE(pick);
    // The pick is an index into the whole library, not into the shown list.
    EXPECT_EQ(songs[*pick].artist, "Max");
    picked.insert(*pick);
  }
  EXPECT_EQ(picked.size(), shown.size());
  EXPECT_FALSE(Orvane::Velmora::RandomSong({}, 1));
}

}  // namespace
