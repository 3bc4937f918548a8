/*
 * Builds the ball-style buttons and passes the selection between them. Start clones the prefab
 * once per catalogue entry under the parent and subscribes to each clone's click event, which then
 * calls OnBallStyleClick. That method keeps the chosen button in SelectedBall and deselects the
 * one before it.
 */
#include "game/menu/CustomizationController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/BallStyleButton.h"
#include "game/progress/BallScriptableObject.h"

namespace Orvane::Velmora {

namespace {
constexpr float kGridDesignWidth = 614;  // the grid is laid out for a viewport this wide
}

void CustomizationController::Start() {
  m_ballStyles.clear();
  engine::ui::RectTransform* parent = BallButtonParent.Get();
  if (!BallButtonPrefab || !parent) return;
  const auto& balls = BallScriptableObject::Balls();
  for (size_t i = 0; i < balls.size(); ++i) {
    engine::GameObject& copy = GetWorld().Instantiate(*BallButtonPrefab, &parent->GetTransform());
    copy.SetName("Ball" + std::to_string(balls[i]->ID));
    auto& button = copy.RequireComponent<BallStyleButton>();
    button.Init(balls[i]);
    // The event may be absent on the clone, and the next line dereferences it, so it is created
    // first.
    if (!button.OnClickEvent) button.OnClickEvent.emplace();
    button.OnClickEvent->AddPersistentListener(*this, &CustomizationController::OnBallStyleClick);
    m_ballStyles.emplace_back(&button);
  }
  // A 307-wide viewport gives a scale of 0.5; with no viewport the grid gets scale 1.
  const float s = Viewport ? Viewport->Size().x / kGridDesignWidth : 1.0f;
  parent->GetTransform().SetLocalScale({s, s, s});
}

void CustomizationController::OnBallStyleClick(BallStyleButton* ballStyle) {
  // A click on the button already selected must not deselect it.
  if (BallStyleButton* current = SelectedBall.Get(); current && current != ballStyle) current->Select(false);
  SelectedBall.Reset(ballStyle);
}

void CustomizationController::RemapRefs(const engine::RefRemap& map) {
  Grid.Remap(map);
  BallButtonPrefab.Remap(map);
  BallButtonParent.Remap(map);
  Viewport.Remap(map);
  SelectedBall.Remap(map);
  engine::RemapAll(m_ballStyles, map);
}

}  // namespace Orvane::Velmora
