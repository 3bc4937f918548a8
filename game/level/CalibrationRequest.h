// A wish carried from the level to the next menu: open the audio calibration screen as soon as the
// menu is up (the result screen's timing hint leads there).
#pragma once

#include "engine/core/WorldService.h"

namespace engine {
class World;
}

class CalibrationRequest : public engine::WorldService {
 public:
  explicit CalibrationRequest(engine::World&) {}
  bool openOnMenu = false;
};
