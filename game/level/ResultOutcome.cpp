/*
 * Each frame while the result screen is up, this picks a clear's or a failed run's words and
 * colours from the hud's third star and fill, and writes them into the headline and panel.
 */
#include "game/level/ResultOutcome.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/UI_Manager.h"

std::string ResultOutcome::FailText(const std::string& format, float progress) {
  // Rounds down and stops at 99, so a failed run never reads 100: progress 0.876 gives 87, and 1.0
  // gives 99.
  const int percent = static_cast<int>(std::floor(std::clamp(progress, 0.0f, 0.99f) * 100));
  std::string text = format;
  if (const size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, std::to_string(percent));
  return text;
}

void ResultOutcome::LateUpdate() {
  const UI_Manager* hud = UI_Manager::instance.Get();
  engine::ui::Text* text = headline.Get();
  if (!hud || !text || !hud->ResultScreenShown()) return;
  // The third star is the end of the road: only a clear reaches it.
  const bool clear = hud->thirdStar;
  const std::string wanted = clear ? clearText : FailText(failFormat, hud->fill);
  if (text->text != wanted) text->text = wanted;
  text->color = clear ? clearColor : failColor;
  if (auto* image = panel.Get()) image->color = clear ? clearPanel : failPanel;
}

void ResultOutcome::RemapRefs(const engine::RefRemap& map) {
  headline.Remap(map);
  panel.Remap(map);
}
