/*
 * Gathers what a replay must know before its run starts, from the arguments, the sound settings,
 * the stored preferences and the song catalogue. It has to be called before the run changes any of
 * those values.
 */
#include "game/replay/RunSettings.h"

#include "engine/storage/Preferences.h"
#include "game/progress/Settings.h"
#include "game/progress/SoundSettings.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/TrackScriptableObject.h"

namespace keys = Orvane::Velmora::StoredKeys;

const Orvane::Velmora::TrackScriptableObject* ReplayTrackOf(int song) {
  for (const auto& track : Orvane::Velmora::Settings::Tracks())
    if (track->ID == song) return track.get();
  return nullptr;
}

Replay ReplaySettingsForRun(const engine::Preferences& prefs, int song, int colorSet, int audioOffsetMs) {
  Replay settings;
  settings.songId = song;
  settings.colorSet = colorSet;
  settings.audioOffsetMs = audioOffsetMs;
  settings.visualOffsetMs = Orvane::Velmora::SoundSettings::VisualOffsetMs();
  // Only keys that are stored are copied, so a missing value stays distinct from a stored 0.
  for (std::string_view key : {keys::First, keys::Immortal, keys::AlPerf})
    if (prefs.HasKey(key)) settings.prefs[std::string(key)] = prefs.GetInt(key);
  // A song outside the catalogue still gives usable settings, just without title, best score or
  // stars.
  if (const auto* track = ReplayTrackOf(song)) {
    settings.title = track->Title;
    for (std::string_view prefix : {keys::HighScorePrefix, keys::StarsPrefix}) {
      const std::string key = track->RecordKey(prefix);
      if (prefs.HasKey(key)) settings.prefs[key] = prefs.GetInt(key);
    }
  }
  return settings;
}
