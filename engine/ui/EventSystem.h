// Runs the UI's pointer routing once per frame, before the game's own Update hooks, so a click is
// handled in the frame the finger lifts. A canvas creates one when its world has none.
#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

class EventSystem : public ComponentOf<EventSystem> {
 public:
  static constexpr int kExecutionOrder = -1000;
  void Awake() override;
  void Update() override;
};

}  // namespace engine::ui
