/*
 * Attaches the lesson and replay components to the HUD and fills their references from paths in
 * the JSON section, then makes the timing chart's bars in code. The text and button widgets must
 * already stand below the HUD, because they are looked up here and not created. The bars are the
 * exception: one JSON node per column goes through the same tree builder as designer-made widgets.
 */
#include "game/scenes/LessonBuilder.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/storage/JsonFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/ReplayWidgets.h"
#include "game/level/ResultLesson.h"
#include "game/scenes/UiTree.h"

void BuildResultLesson(engine::World& world, engine::GameObject& hud, const engine::JsonFields& f) {
  f.AllowOnly({"perfect", "plain", "misses", "streak", "timing", "hint", "hintButton", "watchButton", "saveButton",
               "saveNote", "watchingBanner", "chart", "columns", "chartRangeMs", "barColor", "barWidth", "savedFormat",
               "noTiming"});
  auto& lesson = hud.AddComponent<ResultLesson>();
  using engine::ui::Button;
  using engine::ui::Text;
  lesson.perfectText = ui_tree::FindComponent<Text>(hud, f, "perfect", "text");
  lesson.plainText = ui_tree::FindComponent<Text>(hud, f, "plain", "text");
  lesson.missesText = ui_tree::FindComponent<Text>(hud, f, "misses", "text");
  lesson.streakText = ui_tree::FindComponent<Text>(hud, f, "streak", "text");
  lesson.timingText = ui_tree::FindComponent<Text>(hud, f, "timing", "text");
  lesson.hintText = ui_tree::FindComponent<Text>(hud, f, "hint", "text");
  lesson.hintButton = ui_tree::FindComponent<Button>(hud, f, "hintButton", "button");
  auto& replays = hud.AddComponent<ReplayWidgets>();
  replays.saveNote = ui_tree::FindComponent<Text>(hud, f, "saveNote", "text");
  replays.watchButton = ui_tree::FindComponent<Button>(hud, f, "watchButton", "button");
  replays.saveButton = ui_tree::FindComponent<Button>(hud, f, "saveButton", "button");
  replays.watchingBanner = ui_tree::FindPath(hud, f.String("watchingBanner"), f, "watchingBanner");
  replays.savedFormat = f.String("savedFormat");
  lesson.noTimingText = f.String("noTiming");
  lesson.chartRangeMs = f.Float("chartRangeMs");
  // Zero is refused along with negative values, so an empty range is an error too.
  if (lesson.chartRangeMs <= 0) f.Fail("chartRangeMs", "must be above 0");

  // The chart's columns stand on its bottom edge, evenly across it, early on the left.
  engine::GameObject& chart = ui_tree::FindPath(hud, f.String("chart"), f, "chart");
  const int columns = f.Int("columns");
  // Both bounds are inclusive: 1 and 100 pass, 0 and 101 fail. The loop below makes one object per
  // column.
  if (columns < 1 || columns > 100) f.Fail("columns", "must be 1 to 100");
  const std::vector<float> color = f.Floats("barColor", 4);
  const float width = f.Float("barWidth");
  // The columns stay below the chart's own labels along its top.
  if (auto* rect = chart.GetComponent<engine::ui::RectTransform>()) lesson.barsMaxHeight = rect->sizeDelta.y - 70;
  for (int i = 0; i < columns; ++i) {
    // The half step puts each bar in the middle of its slot: 4 columns give 0.125, 0.375, 0.625
    // and 0.875, so no bar is centred on the chart's edge.
    const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(columns);
    // The pivot is at the bar's bottom centre, so a change of height moves the top while the foot
    // stays 8 units above the chart's bottom edge.
    const nlohmann::json node = {
        {"name", "Bar" + std::to_string(i)},
        {"rect", {{"anchor", {x, 0.0f}}, {"pivot", {0.5f, 0.0f}}, {"position", {0, 8}}, {"size", {width, 4}}}},
        {"image", {{"sprite", "shape:square"}, {"color", color}, {"raycastTarget", false}}}};
    engine::GameObject& bar = ui_tree::Build(world, engine::JsonFields(node, f.File(), "lesson.bar"), {}, &chart.transform(), false);
    // Bars are stored in creation order, so index 0 is the leftmost column.
    lesson.bars.push_back(bar.RequireComponent<engine::ui::RectTransform>());
  }
}
