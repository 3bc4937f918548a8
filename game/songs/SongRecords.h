// Moving a player's song records when the song's ID or title changes, so its purchase, favourite,
// stars and high score stay its own.
//
// Crash safety, in the order of the writes: the registry (user-songs.json) is written first with
// each move as pending ("movedFrom"), then the preferences are changed and saved, then the
// registry is written again without the pending moves (at once when the start waits for the
// scan; after a scan in the background, by the next start). A crash before the preferences are saved
// leaves the records at the old keys and the move pending: the next start makes it. A crash after
// leaves them moved and the move pending: making it again finds them at the new keys and changes
// nothing (see SongRecordMove::unlessThere).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/songs/SongRegistry.h"

namespace engine {
class Preferences;
}

namespace Orvane::Velmora {

// Whether the song to play next ("Velmora.TargetTrackID") is moved with its song, or stays (it was
// chosen since the moves were worked out, so it already names a song of the current list).
enum class TargetSong { Follows, Stays };

// Reads every value to move first, then deletes the old keys, then writes the new ones, so one
// song's move never overwrites a record another move has still to read. A record missing from
// every old place leaves the new key as it is. The song to play next moves with the song whose ID
// it held before any move (so moves that chain, 3 to 4 and 4 to 5, move it once); a move made
// again (unlessThere) moves it only when that song's records show the move had not landed.
// Changes memory only (the caller saves).
void MoveSongRecords(engine::Preferences& preferences, const std::vector<SongRecordMove>& moves,
                     TargetSong target = TargetSong::Follows);

struct SettledRecords {
  SongRegistry registry;
  // The preferences could not be saved: the registry is not written and the scan moves no
  // records this run, so what is on disk stays as it was (this run's moves are in memory only).
  bool frozen = false;
  std::vector<std::string> problems;
};

// At start, before any song's records are read: makes the moves a crash left pending, gives a
// song whose title the catalogue now has (the game was updated) a title of its own with its
// records, saves the preferences (waiting for the disk) and only then writes the registry.
SettledRecords SettleSongRecords(engine::Preferences& preferences, const std::filesystem::path& registryFile,
                                 const std::vector<std::string>& catalogueTitles);

}  // namespace Orvane::Velmora
