// How much road time one trigger test can see. Triggers are tested every 0.02 s fixed step and the
// level driver moves the road up to each step's moment in the frame before its test, so one test
// sees one step of travel, at most 1.5 times faster while the road catches up with the heard music
// (RoadClock): 0.03 s, whatever the frame's length. The level's and the catcher's tunnelling
// checks both allow 1/30 s of road travel.
#pragma once

namespace scene_checks {
inline constexpr float kWorstTestGapSeconds = 1.0f / 30.0f;
}
