// Prints what the UI costs per frame on a menu-sized screen: laying every canvas out and routing
// the pointer, with a song list of rows and a few thousand scene objects that are not UI.
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/BenchArgs.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace ui = engine::ui;

namespace {
// Adds a child centred in its parent and returns the object, so that callers can chain the
// widget's component onto it.
engine::GameObject& Rect(engine::World& world, const char* name, engine::GameObject& parent, engine::Vec2 size) {
  auto& o = world.CreateObject(name, &parent.transform());
  o.AddComponent<ui::RectTransform>().PlaceAt({0.5f, 0.5f}, {}, size);
  return o;
}
}  // namespace

int main(int argc, char** argv) {
  int rows = 40, frames = 2000, sceneObjects = 3000;
  engine::cli::CommandLine cli("bench_ui_layout",
                               "Times UI layout + pointer routing per frame for a list of N rows (8 widgets each)\n"
                               "beside N scene objects that are not UI, and a main-camera lookup among them.");
  bench::AddCount(cli.App(), "--rows", rows, 100'000, "rows of the song list");
  bench::AddCount(cli.App(), "--frames", frames, 10'000'000, "frames measured");
  bench::AddCount(cli.App(), "--objects", sceneObjects, 10'000'000, "scene objects that are not UI");
  if (auto stop = cli.Parse(argc, argv)) return *stop;

  engine::World world;
  world.input().SetScreenSize({1080, 1920});
  // These come before the camera, so a lookup that walked the objects in creation order would have
  // to pass all of them first.
  for (int i = 0; i < sceneObjects; ++i) world.CreateObject("road object").AddComponent<engine::MeshRenderer>();
  auto& cam = world.CreateObject("Main Camera").AddComponent<engine::Camera>();
  cam.isMain = true;

  auto& canvasObject = world.CreateObject("Canvas");
  canvasObject.AddComponent<ui::Canvas>();
  auto& view = Rect(world, "scroll", canvasObject, {1000, 1400});
  view.AddComponent<ui::Image>();
  view.AddComponent<ui::RectMask>();
  auto& scroll = view.AddComponent<ui::ScrollView>();
  // The height starts at 0 because the column's fitHeight derives it from the rows. For 40 rows
  // that is 40 * 180 + 39 * 10 = 7590 units against a view of 1400, which leaves plenty to scroll.
  auto& content = Rect(world, "content", view, {1000, 0});
  auto& contentRect = *content.GetComponent<ui::RectTransform>();
  // Replaces the centred placement from Rect: with anchor and pivot at the top centre, the content
  // grows downwards from the view's top edge as rows are added.
  contentRect.anchorMin = contentRect.anchorMax = contentRect.pivot = {0.5f, 1};
  auto& column = content.AddComponent<ui::VerticalLayout>();
  column.fitHeight = true;
  column.spacing = 10;
  scroll.content = &contentRect;
  // Each row makes eight objects: the row itself, artwork, title, best, three stars and play. The
  // play button lies inside the row's own button, so a pointer there has two nested candidates.
  for (int r = 0; r < rows; ++r) {
    auto& row = Rect(world, "row", content, {1000, 180});
    row.AddComponent<ui::Image>();
    row.AddComponent<ui::Button>();
    Rect(world, "artwork", row, {150, 150}).AddComponent<ui::Image>();
    Rect(world, "title", row, {500, 60}).AddComponent<ui::Text>().text = "Song title";
    Rect(world, "best", row, {500, 40}).AddComponent<ui::Text>().text = "Best: 0";
    for (int s = 0; s < 3; ++s) Rect(world, "star", row, {40, 40}).AddComponent<ui::Image>();
    auto& play = Rect(world, "play", row, {160, 80});
    play.AddComponent<ui::Image>();
    play.AddComponent<ui::Button>();
  }
  world.FlushAwake();
  engine::ScriptedInput pointer(world.input());
  // One untimed frame, so the first layout of the new tree does not count towards the measurement.
  world.Frame(1.0 / 60);

  using Clock = std::chrono::steady_clock;
  auto& uiSystem = world.Service<ui::UiSystem>();
  const auto t0 = Clock::now();
  for (int f = 0; f < frames; ++f) {
    // A finger dragging the list up and down, so routing does real work.
    const int phase = f % 60;
    // A cycle of 60 frames presses once, moves 29 times by +8 (232 units), then 28 times by -8
    // (224 units), and releases in the last two frames. Each press starts again from the same
    // point, so the 8 units left over do not build up in the pointer's position.
    if (phase == 0) pointer.Press({540, 900});
    else if (phase < 30) pointer.MoveBy(0, 8);
    else if (phase < 58) pointer.MoveBy(0, -8);
    else pointer.Release();
    // The scripted state has to reach the world's input before the frame that routes it.
    pointer.Apply();
    world.Frame(1.0 / 60);
  }
  const auto t1 = Clock::now();
  // Nothing moves between these calls, so this is the cost of laying out an unchanged tree,
  // without routing or the rest of the frame.
  for (int f = 0; f < frames; ++f) uiSystem.Layout();
  const auto t2 = Clock::now();
  // The result is kept and printed at the end, which shows that the lookup did find the camera and
  // gives the timed loop a result that is used.
  engine::Camera* found = nullptr;
  for (int f = 0; f < frames; ++f) found = engine::Camera::Main(world);
  const auto t3 = Clock::now();

  // Averages over the frame count, which all three loops share: 10 ms over 2000 frames gives 5 us.
  auto us = [&](auto a, auto b) { return std::chrono::duration<double, std::micro>(b - a).count() / frames; };
  std::printf("ui widgets drawn: %zu (rows %d), other scene objects: %d\n", uiSystem.DrawList().size(), rows,
              sceneObjects);
  std::printf("frame with routing (world frame incl. layout): %.1f us\n", us(t0, t1));
  std::printf("layout alone:                                  %.1f us\n", us(t1, t2));
  std::printf("Camera::Main among the objects:                %.3f us (%s)\n", us(t2, t3), found ? "found" : "missing");
  return 0;
}
