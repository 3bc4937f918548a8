/*
 * Derives press and release edges by comparing the pointer with wasHeld_, which EndFrame carries
 * into the next frame while clearing one-frame input.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::SetPointer(bool down, Vec2 position) {
  pointerDown_ = down && !wasHeld_;
  pointerUp_ = !down && wasHeld_;
  pointerHeld_ = down;
  pointer_ = position;
}

void Input::EndFrame() {
  wasHeld_ = pointerHeld_;
  pointerDown_ = false;
  pointerUp_ = false;
  keysDown_.reset();
  pointerDownEarlier_ = 0;
  keyEarlier_.fill(0);
  wheel_ = {};
  typed_.clear();
}

}  // namespace engine
