// Reads animator states from designer data (JSON), so a state's length and effects can be changed
// without recompiling. Format:
//   { "defaultStates": ["Idle"],
//     "states": [ { "name": "Aim_Fade_Out", "layer": 0, "length": 0.25, "loop": false,
//                   "curves": [ { "property": "alpha", "keys": [[0, 1], [1, 0]] } ] } ] }
// A key is [time, value] (a single value fills x, y and z, so [0.5, 1.2] scales uniformly) or
// [time, x, y, z]; times are normalised 0..1 and must not decrease. "layer" defaults to 0, "loop"
// to false, "curves" to none. Properties: scale, position, rotation, alpha, tint.
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/render/Animator.h"

namespace engine {

// Throws std::runtime_error naming `file`, the field (as "states[2].curves[0].keys[1]") and what
// is wrong with it.
std::shared_ptr<AnimatorController> ParseAnimatorController(const nlohmann::json& data, std::string_view file);

}  // namespace engine
