// The figures of a song's best run (catches, misses, streak, hit timing), kept beside its best score
// under the song's own "Best..." keys (StoredKeys.h). Older progress has none: they read as absent.
#pragma once

#include <optional>

namespace Orvane::Velmora {

class TrackScriptableObject;

struct StoredRunFigures {
  int perfect = 0;
  int plain = 0;
  int misses = 0;
  int longestStreak = 0;
  int meanUs = 0;            // mean hit offset in microseconds, positive late
  int unstableRateX10 = 0;   // the unstable rate in tenths
};

namespace BestRunFigures {
// Nothing when the song has no figures kept (a best from before they were kept, or none).
std::optional<StoredRunFigures> Read(const TrackScriptableObject& track);
void Write(const TrackScriptableObject& track, const StoredRunFigures& figures);
}  // namespace BestRunFigures

}  // namespace Orvane::Velmora
