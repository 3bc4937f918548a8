/*
 * Fills one ball-style button from its ball record and handles the clicks on it. Init stores the
 * record and sets picture, cost and buy button from it; the click handlers then go by Usable.
 * Buying does not select: the player clicks the style again, and only that click raises the event.
 */
#include "game/menu/BallStyleButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/GoldNotice.h"
#include "game/progress/BallScriptableObject.h"
#include "game/progress/Settings.h"

namespace Orvane::Velmora {

// The ball must not be null, since the widgets that are set read from it.
void BallStyleButton::Init(std::shared_ptr<BallScriptableObject> ball) {
  m_ball = std::move(ball);
  if (auto* image = Preview.Get()) image->sprite = m_ball->Preview;
  if (auto* cost = TextCost.Get()) cost->text = std::to_string(m_ball->Cost);
  if (auto* buy = ButtonBuy.Get()) buy->Object().SetActive(!m_ball->GetIsPurchased() && m_ball->Cost > 0);
}

// False before Init has given a ball, so early clicks do nothing.
bool BallStyleButton::Usable() const { return m_ball && (m_ball->Cost <= 0 || m_ball->GetIsPurchased()); }

void BallStyleButton::Select(bool value) {
  if (auto* marker = Selection.Get()) marker->SetActive(value);
}

void BallStyleButton::OnClick() {
  if (!Usable()) return;
  Select(true);
  if (OnClickEvent) OnClickEvent->Invoke("ball style", this);
}

void BallStyleButton::OnBuyButtonClick() {
  if (!m_ball || Usable()) return;
  // A balance equal to the cost is enough and leaves zero gold.
  if (Settings::GetGold() < m_ball->Cost) return GoldNotice::NotEnough(m_ball->Cost);
  // Recorded before the gold is taken, so a crash in between never loses the gold.
  m_ball->SetIsPurchased(true);
  Settings::SetGold(Settings::GetGold() - m_ball->Cost);
  if (auto* buy = ButtonBuy.Get()) buy->Object().SetActive(false);
}

void BallStyleButton::RemapRefs(const engine::RefRemap& map) {
  if (OnClickEvent) OnClickEvent->RemapRefs(map);
  Preview.Remap(map);
  Selection.Remap(map);
  ButtonBuy.Remap(map);
  TextCost.Remap(map);
}

}  // namespace Orvane::Velmora
