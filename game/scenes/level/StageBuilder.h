// The level's stages (one per song ID) from stages.json: each look's background template (the
// equalizer bars or walls on its first child, the special effect), sky and road materials, and
// each song loaded from the catalogue's song folder.
#pragma once

#include <vector>

#include "engine/core/World.h"
#include "game/level/StagesSettings.h"
#include "game/scenes/level/LevelData.h"

namespace engine {
class Resources;
}

namespace level_scene {

// `playedSong` is decoded with its audio; the catalogue's other songs are read as timelines only
// (their audio would only take memory: one level plays one song), the player's other songs not at
// all (the song folders' scan checked them). A song that fails to load is logged; the played one
// stops the build. Songs beyond stages.json get a stage by rule (StageForPlayerSong).
std::vector<StagesSettings> BuildStages(engine::World& world, const engine::Resources& resources, const StagesData& data,
                                        int playedSong);

// The stage of a song with no stage in stages.json (a song from the player's song folders): a look
// picked by rule, the usual tracks.
StageData StageForPlayerSong(const StagesData& data, int song);

// The background template of one look (exposed for tests).
engine::GameObject& BuildBackground(engine::World& world, const LookData& look);

}  // namespace level_scene
