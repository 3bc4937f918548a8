// Marks a road line's trigger volume (a line of its own, or the one at a spin zone's end): the
// catcher entering it ends a spin and pays gold and points.
#pragma once

#include "engine/core/Component.h"

class RoadLine : public engine::ComponentOf<RoadLine> {};
