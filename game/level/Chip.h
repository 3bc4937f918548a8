// The chip on a chip's road object (its first child): its colour and whether it has been judged.
#pragma once

#include "engine/core/Component.h"
#include "game/level/PartColor.h"

class Chip : public engine::ComponentOf<Chip> {
 public:
  PartColor color = PartColor::red;  // designer, in the chip template
  bool catched = false;
};
