/*
 * Filters and sorts the song list as indexes, leaving the entries themselves untouched. OrderSongs
 * folds titles and artists once, keeps the entries that match the query's words, then sorts the
 * surviving indexes; RandomSong picks from such a result. The name table serves both directions of
 * the sort name lookup.
 */
#include "game/songs/SongListOrder.h"

#include <algorithm>
#include <random>

namespace Orvane::Velmora {

namespace {

std::string Folded(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Splits at spaces only and drops empty pieces: " Red  sky" gives "red" and "sky".
std::vector<std::string> Words(std::string_view query) {
  std::vector<std::string> words;
  const std::string folded = Folded(query);
  size_t at = 0;
  while (at < folded.size()) {
    const size_t end = folded.find(' ', at);
    const std::string word = folded.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!word.empty()) words.push_back(word);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return words;
}

// A new sort needs a row here, a higher kSongSortCount and a case in OrderSongs. A count above the
// rows still compiles and leaves an empty name standing for title.
constexpr std::pair<std::string_view, SongSort> kSortNames[kSongSortCount] = {
    {"title", SongSort::title},           {"artist", SongSort::artist},
    {"tempo", SongSort::tempo},           {"length", SongSort::length},
    {"difficulty", SongSort::difficulty}, {"recently-added", SongSort::recentlyAdded},
    {"recently-played", SongSort::recentlyPlayed}};

}  // namespace

std::optional<SongSort> SongSortNamed(std::string_view name) {
  for (const auto& [n, sort] : kSortNames)
    if (n == name) return sort;
  return std::nullopt;
}

std::string_view SongSortName(SongSort sort) {
  for (const auto& [n, s] : kSortNames)
    if (s == sort) return n;
  return {};
}

std::vector<size_t> OrderSongs(const std::vector<SongListEntry>& entries, std::optional<SongSort> sort,
                               std::string_view query) {
  const std::vector<std::string> words = Words(query);
  std::vector<size_t> shown;
  std::vector<std::string> titles(entries.size()), artists(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    titles[i] = Folded(entries[i].title);
    artists[i] = Folded(entries[i].artist);
    // Stays true when the query has no words, so an empty search lists every song.
    bool all = true;
    for (const std::string& w : words)
      all = all && (titles[i].find(w) != std::string::npos || artists[i].find(w) != std::string::npos);
    if (all) shown.push_back(i);
  }
  // `shown` starts in list order, and the stable sort keeps that order for equal keys.
  const auto by = [&](auto key) {
    std::stable_sort(shown.begin(), shown.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
  };
  if (!sort) return shown;
  switch (*sort) {
    case SongSort::title: by([&](size_t i) { return titles[i]; }); break;
    case SongSort::artist: by([&](size_t i) { return std::make_pair(artists[i], titles[i]); }); break;
    case SongSort::tempo: by([&](size_t i) { return entries[i].bpm; }); break;
    case SongSort::length: by([&](size_t i) { return entries[i].seconds; }); break;
    case SongSort::difficulty: by([&](size_t i) { return entries[i].difficulty; }); break;
    // Negating the key puts the newest first without reversing ties, as a reversed result would.
    case SongSort::recentlyAdded: by([&](size_t i) { return -entries[i].added; }); break;
    // Play times 50, 0 and 90 become -50, 0 and -90, so the order is 90, 50, then the song never
    // played.
    case SongSort::recentlyPlayed: by([&](size_t i) { return -entries[i].lastPlayed; }); break;
  }
  return shown;
}

std::optional<size_t> RandomSong(const std::vector<size_t>& shown, uint64_t seed) {
  if (shown.empty()) return std::nullopt;
  std::mt19937_64 pick(seed);
  // Both bounds are inclusive, hence size - 1, which would wrap round for an empty list without
  // the check above.
  return shown[std::uniform_int_distribution<size_t>(0, shown.size() - 1)(pick)];
}

}  // namespace Orvane::Velmora
