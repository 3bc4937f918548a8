// The lasting order of the player's songs (<data folder>/user-songs.json) and where each song's
// records are kept. A song's records are the keys "{prefix}:{ID}:{title}" (StoredKeys), so when its
// ID or title changes they are moved to the new keys; the registry says where they are, so the
// move is known at the next start and a move cut short by a crash can be completed.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Orvane::Velmora {

// Where a song's records are: the keys "{prefix}:{id}:{title}".
struct RecordPlace {
  int id = -1;
  std::string title;
  bool operator==(const RecordPlace&) const = default;
};

struct RegistryEntry {
  std::string title;       // the song's title, unique among all songs: its records are keyed by it
  std::string chartTitle;  // the chart's own title (before a folder name was added to tell it apart)
  std::string folder;
  int id = -1;  // the ID its records are under; -1 when not known yet (a new song, an older file)
  // A move of the records from here to (id, title) that may not have reached the preferences.
  std::optional<RecordPlace> movedFrom;

  RecordPlace Place() const { return {id, title}; }
  bool operator==(const RegistryEntry&) const = default;
};

// Moves one song's records to `to` from the first place in `from` that holds each of them; every
// place in `from` is emptied.
struct SongRecordMove {
  std::vector<RecordPlace> from;
  RecordPlace to;
  // A pending move made again: a record already at `to` means the move had landed, and one still
  // at a `from` place came later (another song's), so both stay as they are.
  bool unlessThere = false;
  // The song's other charts (beside its first): their stars and best scores move too, under
  // their own keys ("HighScore[Insane]:..."). Known to the scan that worked the move out; a move
  // a crash left pending moves the first chart's records only.
  std::vector<std::string> chartNames = {};
};

// Version 3 keys the records "{prefix}:{ID}:{title}"; up to version 2 they were "{prefix}{ID}{title}".
inline constexpr int kSongRegistryVersion = 3;

struct SongRegistry {
  std::vector<RegistryEntry> entries;  // in the order the songs were first seen
  int version = kSongRegistryVersion;  // of the file read (1 without a "version"); written as it is
  // Read from a damaged file that could not be moved aside: Write refuses to replace it.
  bool keepDamaged = false;

  // "<data folder>/user-songs.json"
  static std::filesystem::path FileIn(const std::filesystem::path& dataFolder) { return dataFolder / "user-songs.json"; }
  // A missing file is an empty registry. A damaged one (not a JSON object, too large, unreadable)
  // is renamed aside to "user-songs.json.corrupt-YYYYMMDD-HHMMSS", reported in `problem` (one line
  // naming both) and read as empty, so the next write rebuilds it.
  static SongRegistry Read(const std::filesystem::path& file, std::string& problem);
  bool Write(const std::filesystem::path& file, std::string& error) const;
  bool HasPendingMoves() const;
  bool operator==(const SongRegistry&) const = default;
};

// A song the scan found: its chart's title and its folder.
struct FoundSong {
  std::string chartTitle;
  std::filesystem::path folder;
};

struct SongPlacement {
  std::vector<std::string> titles;  // per found song
  std::vector<int> ids;             // per found song: the catalogue's count, then places in the lasting order
  std::vector<SongRecordMove> moves;
  SongRegistry registry;  // to be written before the moves are made (it records them as pending)
};

// The title a song gets when `base` is taken: the folder's name added, then a number.
std::string UniqueTitle(const std::string& base, const std::filesystem::path& folder, const std::set<std::string>& taken);

// Titles, IDs and record moves of the songs found, given the catalogue's titles in ID order. A
// song keeps its entry (and so its records) when its folder and chart title are the same, else
// when its title is; a song never takes a title another song has, so never another's records.
SongPlacement PlaceSongs(const SongRegistry& registry, const std::vector<FoundSong>& found,
                         const std::vector<std::string>& catalogueTitles);

}  // namespace Orvane::Velmora
