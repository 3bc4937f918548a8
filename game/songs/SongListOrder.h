// The song list's search, sort and random pick over a library of thousands of songs: each a few
// comparisons on figures worked out once at the scan (SongFacts), never a file read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Velmora {

// What the list knows of one song.
struct SongListEntry {
  std::string title;
  std::string artist;
  double bpm = 0;
  double seconds = 0;
  double difficulty = 0;
  long long added = 0;       // when the song joined the list (its place in the lasting order)
  long long lastPlayed = 0;  // 0: never
};

enum class SongSort { title, artist, tempo, length, difficulty, recentlyAdded, recentlyPlayed };

// "title", "artist", "tempo", "length", "difficulty", "recently-added", "recently-played".
std::optional<SongSort> SongSortNamed(std::string_view name);
std::string_view SongSortName(SongSort sort);
inline constexpr int kSongSortCount = 7;

// Indexes of `entries` whose title or artist holds every word of `query` (any case, ASCII letters
// folded; other characters compared as they are), in `sort`'s order; ties keep the list's order.
// The recent sorts put the newest first; the others run low to high, A to Z. No sort: the list's order.
std::vector<size_t> OrderSongs(const std::vector<SongListEntry>& entries, std::optional<SongSort> sort,
                               std::string_view query = {});

// One of `shown` (an OrderSongs result) picked from `seed`; none when it is empty.
std::optional<size_t> RandomSong(const std::vector<size_t>& shown, uint64_t seed);

}  // namespace Orvane::Velmora
