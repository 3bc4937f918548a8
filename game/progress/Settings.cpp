/*
 * Keeps the song list, the gold signal and the pending user songs in one shared state object,
 * filled on first use: the first accessor that needs it loads the catalogue, checks its IDs, looks
 * up the music files and appends the player's songs. Gold and the two target IDs are not cached
 * there; each call goes through StoredValue to the bound preferences. The functions for user songs
 * touch the state without starting that load, so songs can be handed over before or after it.
 */
#include "game/progress/Settings.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "game/progress/Catalogue.h"
#include "game/progress/ProgressState.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/StoredValue.h"

namespace Orvane::Velmora {

namespace {

// Every Part takes the current song both by position and by ID; they agree only when the IDs run
// 0, 1, 2, ... A designer who breaks that must hear of it before a level plays the wrong song.
void ReportIdGaps(const Settings::TrackList& tracks) {
  for (size_t i = 0; i < tracks.size(); ++i) {
    if (tracks[i]->ID == static_cast<int>(i)) continue;
    engine::Log::Error("Tracks: the song \"" + tracks[i]->Title + "\" has ID " + std::to_string(tracks[i]->ID) +
                       " at position " + std::to_string(i) +
                       " of the list; song IDs must run 0, 1, 2, ... without gaps or repeats. Fix the "
                       "'ID' fields in assets/Tracks.");
    // One report is enough, since a single gap shifts everything behind it: with IDs 0, 2, 3 the
    // song at position 1 is named, and the one at position 2 is off by the same gap.
    return;
  }
}

void FindMusicFiles(const Settings::TrackList& tracks) {
  const engine::Resources& resources = ProgressStore::Resources();
  for (const auto& track : tracks)
    if (const auto file = resources.Find(track->AudioClip)) track->AudioFile = file->string();
}

void AppendUserTracks(detail::ProgressState& state) {
  for (const auto& track : state.userTracks) {
    // The size before the push is the position the song is about to take: after ten catalogue
    // songs the first user song gets ID 10, the next 11. Any ID it had is overwritten.
    track->ID = static_cast<int>(state.tracks.size());
    state.tracks.push_back(track);
  }
}

// Static initialisation, once per binding, before the first use of anything in Settings.
detail::ProgressState& Initialised() {
  ProgressStore::Resources();  // throws when nothing is bound
  auto& state = detail::State();
  if (!state.settingsInitialised) {
    state.onGoldValueChanged = Signal{};
    state.tracks = detail::LoadCatalogue<TrackScriptableObject>("Tracks");
    // Set only once the catalogue is loaded, so if the load throws, the next access tries again.
    state.settingsInitialised = true;
    ReportIdGaps(state.tracks);
    FindMusicFiles(state.tracks);
    // Appended last, so that the ID check and the resource lookup see catalogue songs alone and a
    // player's song keeps the AudioFile it came with.
    AppendUserTracks(state);
  }
  return state;
}

}  // namespace

std::string_view Settings::m_keyGold() { return StoredKeys::Gold; }
std::string_view Settings::m_targetTrackIDKey() { return StoredKeys::TargetTrackID; }
std::string_view Settings::m_targetBallIDKey() { return StoredKeys::TargetBallID; }

Signal& Settings::OnGoldValueChanged() { return Initialised().onGoldValueChanged; }

Settings::TrackList& Settings::Tracks() { return Initialised().tracks; }

int Settings::TracksCount() { return static_cast<int>(Tracks().size()); }

// Before the first load the songs are only kept, and Initialised appends them later. After it, the
// old user songs, told apart by their non-empty ChartFile, must leave the list first, because the
// new IDs are taken from its remaining size.
void Settings::SetUserTracks(TrackList tracks) {
  auto& state = detail::State();
  if (state.settingsInitialised)
    std::erase_if(state.tracks, [](const auto& t) { return !t->ChartFile.empty(); });
  state.userTracks = std::move(tracks);
  if (state.settingsInitialised) AppendUserTracks(state);
}

void Settings::SetUserTracksArrival(std::function<bool()> arrive) { detail::State().userTracksArrival = std::move(arrive); }

bool Settings::UserTracksArrived() {
  auto& arrival = detail::State().userTracksArrival;
  if (!arrival || !arrival()) return false;
  // Dropped only after a success; an arrival that answers false stays and is asked again at the
  // next call.
  arrival = nullptr;
  return true;
}

std::function<bool()> Settings::TakeUserTracksArrival() { return std::exchange(detail::State().userTracksArrival, nullptr); }

int Settings::GetGold() {
  // Called for its effect alone: it throws when nothing is bound and makes the load happen even if
  // this getter is the first use.
  Initialised();
  return StoredValue::ReadInt(m_keyGold());
}

void Settings::SetGold(int value) {
  auto& state = Initialised();
  StoredValue::WriteInt(m_keyGold(), value);
  // Nothing compares the old and new values, so listeners also run when the amount is unchanged.
  state.onGoldValueChanged.Invoke();
}

int Settings::GetTargetTrackID() {
  Initialised();
  return StoredValue::ReadInt(m_targetTrackIDKey());
}

void Settings::SetTargetTrackID(int value) {
  Initialised();
  StoredValue::WriteInt(m_targetTrackIDKey(), value);
}

int Settings::GetTargetBallID() {
  Initialised();
  return StoredValue::ReadInt(m_targetBallIDKey());
}

void Settings::SetTargetBallID(int value) {
  Initialised();
  StoredValue::WriteInt(m_targetBallIDKey(), value);
}

std::shared_ptr<TrackScriptableObject> Settings::GetTargetTrack() {
  // The stored ID is read anew for every entry tested, as the level's callers expect.
  for (const auto& track : Tracks())
    if (track && track->ID == GetTargetTrackID()) return track;
  return nullptr;
}

std::shared_ptr<BallScriptableObject> Settings::GetTargetBall() {
  // Read once for the whole search. With nothing stored it is 0, which selects the ball style with
  // ID 0 if there is one.
  const int target = GetTargetBallID();
  for (const auto& ball : BallScriptableObject::Balls())
    if (ball && ball->ID == target) return ball;
  return nullptr;
}

}  // namespace Orvane::Velmora
