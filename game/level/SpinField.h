// Marks a spin zone's trigger volume: whether a spin can start inside it and in which direction.
#pragma once

#include "engine/core/Component.h"
#include "game/level/SpinDirection.h"

class SpinField : public engine::ComponentOf<SpinField> {
 public:
  bool spinOn = true;                            // designer
  SpinDirection spinDir = SpinDirection::left;   // designer
};
