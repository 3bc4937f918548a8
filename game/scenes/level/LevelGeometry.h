// Checks that the level's data can be played at its road speed: nothing passes through a trigger
// volume between two physics tests, spin zones let a spun zone pass and end the run for an unspun
// one, and every object can leave the list of objects on the road. See docs/level-data.md.
#pragma once

#include <string>
#include <vector>

#include "game/scenes/TriggerTestGap.h"
#include "game/scenes/level/LevelData.h"

namespace music {
class Song;
}

namespace level_scene {

using scene_checks::kWorstTestGapSeconds;

// The catcher's own trigger volume depth (along the road) when nothing better is known.
inline constexpr float kAssumedCatcherVolumeDepth = 0.5f;

// Problems of the templates and tuning, each naming the file and field; empty when sound.
std::vector<std::string> CheckRoadGeometry(const LevelData& data, float catcherVolumeDepth);

// The shortest spin zone (seconds) whose spin field leaves the catcher's volume before the zone's
// road line enters it.
float ShortestSpinZoneSeconds(const LevelData& data, float catcherVolumeDepth);

// Problems of one song's road track on this level's data, each naming the song and the event.
std::vector<std::string> CheckSongOnRoad(const music::Song& song, const std::string& trackId, const LevelData& data,
                                         float catcherVolumeDepth);

}  // namespace level_scene
