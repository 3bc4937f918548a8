// The root of a tree of widgets drawn over the scene. Its rectangle is the screen; with scaling by
// screen size its units follow a reference resolution, matched by width, height or between, so one
// layout serves a phone-shaped and a desktop-shaped screen.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine::ui {

enum class CanvasRenderMode : uint8_t {
  ScreenSpaceOverlay,  // drawn over everything
  ScreenSpaceCamera,   // drawn as seen by `worldCamera` (drawn over the scene of that camera)
};

class Canvas : public ComponentOf<Canvas> {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  int sortingOrder = 0;  // higher draws later and receives touches first

  bool scaleWithScreenSize = true;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0: scale by width, 1: by height, between: geometric blend
  float constantScale = 1.0f;       // used when not scaling with the screen

  // Canvas units to pixels for a screen of `screen` pixels.
  float ScaleFactor(Vec2 screen) const;
  // The canvas's size in its own units.
  Vec2 CanvasSize(Vec2 screen) const;

  // Renders the canvas as seen by `camera` (the main camera, for example).
  void RenderWithCamera(Camera* camera) {
    renderMode = CanvasRenderMode::ScreenSpaceCamera;
    worldCamera = camera;
  }

  // Registers with the world's UI, and makes sure something routes the pointer to it: without a
  // routing component in the world it makes one (an object "EventSystem" kept across scene loads).
  void Awake() override;
  void RemapRefs(const RefRemap& map) override { worldCamera.Remap(map); }
  // Creation order, to keep canvases of equal sorting order in a stable order.
  uint64_t RegistrationIndex() const { return registration_; }

 private:
  friend class UiSystem;
  uint64_t registration_ = 0;
};

}  // namespace engine::ui
