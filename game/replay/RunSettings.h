// The head of a replay for a run about to start: its song and title, colour set, offsets and the
// stored values that change how it plays or what it reports (the tutorial flag, the developer
// switches, the song's best and stars before the run).
#pragma once

#include <map>
#include <string>

#include "game/replay/Replay.h"

namespace engine {
class Preferences;
}
namespace Orvane::Velmora {
class TrackScriptableObject;
}

// The catalogue entry with this ID, or null.
const Orvane::Velmora::TrackScriptableObject* ReplayTrackOf(int song);

Replay ReplaySettingsForRun(const engine::Preferences& prefs, int song, int colorSet, int audioOffsetMs);
