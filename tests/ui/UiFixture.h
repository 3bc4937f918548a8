// A world with one canvas and helpers to build widgets and to touch them through the real routing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace ui_test {

using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

struct UiFixture : ::testing::Test {
  engine::World world;
  engine::ScriptedInput pointer{world.input()};
  GameObject* canvasObject = nullptr;
  ui::Canvas* canvas = nullptr;

  void SetUp() override {
    world.input().SetScreenSize({1080, 1920});
    canvasObject = &world.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<ui::Canvas>();
    canvasObject->AddComponent<ui::RectTransform>();
    world.FlushAwake();  // the canvas registers with the UI
  }

  // A widget of `size` placed at an anchor point of its parent (the canvas by default).
  GameObject& Widget(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = world.CreateObject(name, &(parent ? parent : canvasObject)->transform());
    o.AddComponent<ui::RectTransform>().PlaceAt(anchor, position, size);
    return o;
  }
  ui::Button& ButtonWidget(const std::string& name, Vec2 position, Vec2 size, int* clicks, GameObject* parent = nullptr) {
    GameObject& o = Widget(name, {0.5f, 0.5f}, position, size, parent);
    o.AddComponent<ui::Image>();
    auto& b = o.AddComponent<ui::Button>();
    if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  void Frame() {
    pointer.Apply();
    world.Frame(1.0 / 60);
  }
  void Tap(Vec2 at) {
    pointer.Press(at);
    Frame();
    pointer.Release();
    Frame();
  }
  void TapOn(const GameObject& o) { Tap(ui::ScreenCenterOf(o)); }
};

inline void ExpectRect(const ui::UiRect& r, Vec2 min, Vec2 max, const std::string& what) {
  EXPECT_NEAR(r.min.x, min.x, 0.01f) << what;
  EXPECT_NEAR(r.min.y, min.y, 0.01f) << what;
  EXPECT_NEAR(r.max.x, max.x, 0.01f) << what;
  EXPECT_NEAR(r.max.y, max.y, 0.01f) << what;
}

}  // namespace ui_test
