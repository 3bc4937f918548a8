// A perspective (or orthographic) view of the scene. The camera flagged main is the one the game
// follows and the UI renders with; Camera::Main finds it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

enum class CameraClear : uint8_t { Skybox, SolidColor };

class Camera : public ComponentOf<Camera> {
 public:
  bool isMain = false;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  CameraClear clear = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  int depth = 0;  // cameras draw in increasing depth

  // Registers the camera with its world so lookups need not walk every object.
  void Awake() override;

  // The first live camera flagged main (in the order cameras were made), or null. Cheap: it looks
  // only at cameras. Do not keep the pointer past the frame; keep a Ref instead.
  static Camera* Main(World& world);
  // Every live camera, ordered by depth then creation (for the backend). Valid during the frame.
  static const std::vector<Camera*>& All(World& world);

  // Where a world point lands on a screen of `screen` pixels (x right, y up, origin bottom-left);
  // z is the distance in front of the camera (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screen) const;
};

}  // namespace engine
