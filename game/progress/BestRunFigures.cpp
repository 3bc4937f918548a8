/*
 * Stores six figures under keys of the song's own, with the perfect count doubling as the mark
 * that a set exists. Read looks for that key before anything else, and Write stores it last.
 */
#include "game/progress/BestRunFigures.h"

#include "game/progress/ProgressStore.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/StoredValue.h"
#include "game/progress/TrackScriptableObject.h"
#include "engine/storage/Preferences.h"

namespace Orvane::Velmora::BestRunFigures {

namespace keys = StoredKeys;

std::optional<StoredRunFigures> Read(const TrackScriptableObject& track) {
  // Asks whether the key exists and not what it holds, so a run with 0 perfect catches still
  // counts as kept.
  if (!ProgressStore::Preferences().HasKey(track.RecordKey(keys::BestPerfectPrefix))) return std::nullopt;
  StoredRunFigures figures;
  figures.perfect = StoredValue::ReadInt(track.RecordKey(keys::BestPerfectPrefix));
  figures.plain = StoredValue::ReadInt(track.RecordKey(keys::BestPlainPrefix));
  figures.misses = StoredValue::ReadInt(track.RecordKey(keys::BestMissesPrefix));
  figures.longestStreak = StoredValue::ReadInt(track.RecordKey(keys::BestStreakPrefix));
  // This figure and the next hold fractions as scaled whole numbers: 4.5 ms early is -4500, and an
  // unstable rate of 85.4 is 854.
  figures.meanUs = StoredValue::ReadInt(track.RecordKey(keys::BestMeanUsPrefix));
  figures.unstableRateX10 = StoredValue::ReadInt(track.RecordKey(keys::BestUnstableRatePrefix));
  return figures;
}

void Write(const TrackScriptableObject& track, const StoredRunFigures& figures) {
  engine::Preferences& prefs = ProgressStore::Preferences();
  // One save for the six values.
  prefs.SetInt(track.RecordKey(keys::BestPlainPrefix), figures.plain);
  prefs.SetInt(track.RecordKey(keys::BestMissesPrefix), figures.misses);
  prefs.SetInt(track.RecordKey(keys::BestStreakPrefix), figures.longestStreak);
  prefs.SetInt(track.RecordKey(keys::BestMeanUsPrefix), figures.meanUs);
  prefs.SetInt(track.RecordKey(keys::BestUnstableRatePrefix), figures.unstableRateX10);
  // Stays last: the five calls above only set their values, and this one goes through StoredValue
  // for the single save, which must find them all in place.
  StoredValue::WriteInt(track.RecordKey(keys::BestPerfectPrefix), figures.perfect);
}

}  // namespace Orvane::Velmora::BestRunFigures
