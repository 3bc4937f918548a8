// The static facade over the player's gold, the song and colour set chosen for the next level, and
// the shared song list. Needs ProgressStore::Bind first. Its first use (after each Bind) creates
// OnGoldValueChanged and loads every song under the resource folder "Tracks", ordered by ID.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/progress/BallScriptableObject.h"
#include "game/progress/Signal.h"
#include "game/progress/TrackScriptableObject.h"

namespace Orvane::Velmora {

class Settings {
 public:
  using TrackList = std::vector<std::shared_ptr<TrackScriptableObject>>;

  Settings() = delete;

  // Raised after every SetGold, once the value is stored and saved; listeners read the new value.
  static Signal& OnGoldValueChanged();

  // The shared song list; writable (the song list puts its own list here). A song's ID equals its
  // position in this list.
  static TrackList& Tracks();
  static int TracksCount();
  // Songs from the player's song folders, in their lasting order: they join Tracks after the
  // catalogue's songs, their IDs continuing from the catalogue's. Replaces any given before.
  static void SetUserTracks(TrackList tracks);
  // Songs still being scanned in the background: `arrive` sets them (SetUserTracks) once they are
  // ready and says whether it did. UserTracksArrived asks it (from the menu, once a frame) and is
  // true once, when they have just joined Tracks.
  static void SetUserTracksArrival(std::function<bool()> arrive);
  static bool UserTracksArrived();
  // The arrival still pending (null when none), taken out so that a later scan can finish it first.
  static std::function<bool()> TakeUserTracksArrival();

  // Stored values; 0 when missing. Every Set saves the preferences at once. SetGold stores any
  // value (callers check the balance before subtracting).
  static int GetGold();
  static void SetGold(int value);
  static int GetTargetTrackID();
  static void SetTargetTrackID(int value);
  static int GetTargetBallID();
  static void SetTargetBallID(int value);

  // The first song in Tracks whose ID is TargetTrackID, or null.
  static std::shared_ptr<TrackScriptableObject> GetTargetTrack();
  // The first ball style in BallScriptableObject::Balls() whose ID is TargetBallID, or null.
  static std::shared_ptr<BallScriptableObject> GetTargetBall();

 private:
  static std::string_view m_keyGold();
  static std::string_view m_targetTrackIDKey();
  static std::string_view m_targetBallIDKey();
};

}  // namespace Orvane::Velmora
