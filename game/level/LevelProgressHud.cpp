/*
 * Copies the level HUD's fill and the driver's score into the play-time widgets late in each
 * frame, and hides those widgets while a panel or the result screen is up. Visibility and score
 * text change only when they differ, and a missing reference skips just its own part.
 */
#include "game/level/LevelProgressHud.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/KoreoManager.h"
#include "game/level/UI_Manager.h"

void LevelProgressHud::LateUpdate() {
  if (const UI_Manager* hud = UI_Manager::instance.Get()) {
    const bool panel = hud->secondChancePanel && hud->secondChancePanel->ActiveInHierarchy();
    const bool show = !hud->ResultScreenShown() && !panel;
    for (engine::GameObject* object : {progressFill ? &progressFill->Object() : nullptr,
                                       runningScore ? &runningScore->Object() : nullptr, pauseButton.Get()})
      if (object && object->ActiveSelf() != show) object->SetActive(show);
    if (auto* fill = progressFill.Get()) fill->SetFillAmount(std::clamp(hud->fill, 0.0f, 1.0f));
  }
  const KoreoManager* koreo = KoreoManager::instance.Get();
  auto* text = runningScore.Get();
  // shownScore_ starts at -1, so a first score of 0 is still written.
  if (!koreo || !text || koreo->scores == shownScore_) return;
  shownScore_ = koreo->scores;
  text->text = std::to_string(shownScore_);
}

void LevelProgressHud::RemapRefs(const engine::RefRemap& map) {
  progressFill.Remap(map);
  runningScore.Remap(map);
  pauseButton.Remap(map);
}
