// How far apart two trigger tests can lie in time. The road moves every frame and triggers are
// tested every 0.02 s fixed step, so at 60 frames per second two tests can be two frames apart and
// the road then moves speed / 30 between them. The level's and the catcher's tunnelling checks
// both allow for this much road travel.
#pragma once

namespace scene_checks {
inline constexpr float kWorstTestGapSeconds = 1.0f / 30.0f;
}
