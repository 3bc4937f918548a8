// A fingerprint of what a frame would show, so a window whose picture has not changed (a menu
// nobody touches) is not drawn again: on a software renderer every frame of a full window costs
// several milliseconds of every core. It covers the UI's draw list (places, colours, pictures,
// fills, texts, animator poses, button states) and the drawable's size; a scene that drew meshes,
// sprites or particles in its last drawn frame counts as always changing.
#pragma once

#include <cstdint>

namespace engine {
class World;
}

namespace desktop {

// 0 means "draw it": the scene has moving parts the fingerprint does not follow.
uint64_t FrameSignature(engine::World& world, int width, int height, bool sceneDrewObjects);

}  // namespace desktop
