/*
 * Shows a timed panel about missing gold. NotEnough reaches the instance published in Awake, Show
 * fills the message and restarts the countdown, and Update runs it down and closes the panel. With
 * no instance, NotEnough does nothing.
 */
#include "game/menu/GoldNotice.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progress/Settings.h"

namespace Orvane::Velmora {

namespace {
void Fill(std::string& text, std::string_view key, int value) {
  // The search resumes where the number was put; its digits cannot match a key in braces, so the
  // loop ends.
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
    text.replace(at, key.size(), std::to_string(value));
}
}  // namespace

void GoldNotice::Awake() { instance = this; }

void GoldNotice::Start() {
  if (auto* b = closeButton.Get()) b->onClick.AddPersistentListener(*this, &GoldNotice::Close);
  if (panel) panel->SetActive(false);
}

void GoldNotice::NotEnough(int price) {
  if (GoldNotice* notice = instance.Get()) notice->Show(price);
}

void GoldNotice::Show(int price) {
  const int gold = Settings::GetGold();
  std::string text = format;
  Fill(text, "{price}", price);
  Fill(text, "{gold}", gold);
  // A price of 50 with 30 gold gives 20; the floor of 0 keeps a negative number out of the text.
  Fill(text, "{missing}", std::max(0, price - gold));
  if (auto* t = message.Get()) t->text = text;
  if (panel) panel->SetActive(true);
  left_ = seconds;
}

void GoldNotice::Update() {
  if (!panel || !panel->ActiveSelf()) return;
  // Unscaled time lets the notice expire even while the game's time scale is 0.
  left_ -= GetWorld().time().unscaledDeltaTime;
  if (left_ <= 0) Close();
}

void GoldNotice::Close() {
  if (panel) panel->SetActive(false);
}

void GoldNotice::RemapRefs(const engine::RefRemap& map) {
  panel.Remap(map);
  message.Remap(map);
  closeButton.Remap(map);
}

}  // namespace Orvane::Velmora
