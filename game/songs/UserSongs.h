// The player's own songs: every subfolder of the song folders (<data folder>/Songs and each
// --song-dir) is one song, with its own chart.json, or a chart of another game to import, or audio
// alone to chart by beat tracking. A song's folder is never written to: the charts the game makes
// are kept in the data folder's SongCache (SongCache.h), keyed by what they were made from, so a
// song is imported or charted again only when that file changes.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/progress/Settings.h"
#include "game/songs/SongFacts.h"
#include "game/songs/SongRegistry.h"
#include "music/check/ChartRules.h"

namespace Orvane::Velmora {

// One chart of a song of several difficulties.
struct UserSongChart {
  std::filesystem::path chart;
  std::string difficultyName;
  SongFacts facts;
};

struct UserSong {
  std::string title;  // unique among all songs, the catalogue's included
  std::filesystem::path folder;
  std::filesystem::path chart;
  std::filesystem::path audio;
  std::string how;  // "own chart", "imported from X", "charted from X"
  int id = -1;      // the catalogue's count, then the song's place among the songs present
  SongFacts facts;  // length, tempo, difficulty, from the chart
  std::string artist;          // as the chart gives them (an imported chart keeps its source's)
  std::string difficultyName;
  double previewSeconds = -1;
  // A source of several difficulties (an osu! set's .osu files, a simfile's or a .chart's several
  // charts): each one that plays, the song's own chart (above) first, the others easiest first.
  // Empty for a song of one chart.
  std::vector<UserSongChart> charts;
};

struct UserSongScan {
  std::vector<UserSong> songs;        // in their lasting order (see SongRegistry)
  // Records to move to the songs' new IDs or titles (MoveSongRecords), already recorded as pending
  // in the registry; none when the registry could not be written.
  std::vector<SongRecordMove> moves;
  std::vector<std::string> problems;  // one line per skipped song, naming its folder and file
  int made = 0;                       // charts imported or made during this scan
};

struct UserSongOptions {
  std::vector<std::filesystem::path> folders;  // song folders; missing ones are skipped quietly
  std::filesystem::path dataFolder;            // holds user-songs.json and SongCache/
  std::vector<std::string> takenTitles;        // the catalogue's titles, in ID order
  // The registry as SettleSongRecords left it; read from the data folder when not given.
  std::optional<SongRegistry> registry;
  bool recordsFrozen = false;  // the preferences cannot be saved: write no registry, move no records
  chartcheck::RoadRules rules;                 // what the level needs of a chart
  // Called before each song with the count done and the total; `what` names the song's folder. The
  // folders are scanned on several threads: the calls come from any of them, one at a time.
  std::function<void(size_t done, size_t total, const std::string& what)> progress;
  // Asked before each song, from any scanning thread; true stops the scan there (the game is closing).
  std::function<bool()> cancelled;
};

UserSongScan ScanUserSongs(const UserSongOptions& options);

// The songs as catalogue entries (free, no preview), for Settings::SetUserTracks.
Settings::TrackList AsTracks(const std::vector<UserSong>& songs);

}  // namespace Orvane::Velmora
