// The count-in shown and sounded on the first tap: numbers that follow one another over the
// startMusicDelay seconds before the music, and a clip of beeps synthesised from tuning.json.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "game/scenes/level/LevelData.h"

namespace level_scene {

// An inactive overlay under `parent` (the level driver makes it active on the first tap); each
// number's animator fades it in and out in its share of `seconds`.
engine::GameObject& BuildCountInDisplay(engine::World& world, engine::Transform& parent, const CountInData& data,
                                        float seconds);
// Mono clip of the beeps, each with a short fade so it does not click.
engine::ClipHandle MakeCountInClip(const CountInData& data);

}  // namespace level_scene
