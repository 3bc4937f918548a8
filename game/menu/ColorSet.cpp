/*
 * Keeps one colour-set entry in step with the stored preferences and handles its purchase and
 * choice. Awake finds the child widgets and shows the stored state, and Start connects the
 * buttons, so Awake has to come first. Both buttons lead to Buy, which goes by ownership: an owned
 * set is chosen, an affordable one is paid for and chosen, otherwise a notice appears.
 */
#include "game/menu/ColorSet.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/GoldNotice.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MenuServices.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"

using Orvane::Velmora::ProgressStore;
using Orvane::Velmora::Settings;
namespace keys = Orvane::Velmora::StoredKeys;

namespace {
engine::Preferences& Prefs() { return ProgressStore::Preferences(); }

void Show(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (auto* b = button.Get()) b->Object().SetActive(shown);
}
}  // namespace

void ColorSet::ConnectComponents() {
  engine::Transform& t = GetTransform();
  selectedCircle = t.GetChild(0).Object();
  selectButton = t.GetChild(1).Object().RequireComponent<engine::ui::Button>();
  buyButton = t.GetChild(2).Object().RequireComponent<engine::ui::Button>();
}

void ColorSet::Awake() {
  ConnectComponents();
  buyButton->GetTransform().GetChild(1).Object().RequireComponent<engine::ui::Text>().text = std::to_string(price);
  auto& prefs = Prefs();
  // Set 0 is owned from the start; written before the check below, so its buy button is hidden on
  // the first run too.
  if (ID == 0) prefs.SetInt(keys::ColorSetKey(0), 1);
  if (prefs.GetInt(keys::ColorSetKey(ID), 0) == 1) Show(buyButton, false);
  // With nothing stored the default 0 marks set 0 as the chosen one.
  selected = prefs.GetInt(keys::Selected, 0) == ID;
  selectedCircle->SetActive(selected);
}

void ColorSet::Start() {
  buyButton->onClick.AddPersistentListener(*this, &ColorSet::Buy);
  selectButton->onClick.AddPersistentListener(*this, &ColorSet::Buy);
}

bool ColorSet::Owned() const { return Prefs().GetInt(keys::ColorSetKey(ID), 0) != 0; }

void ColorSet::Buy() {
  if (Owned()) {
    Choose();
  } else if (Settings::GetGold() >= price) {
    // Ownership is written first: the gold's own save then puts both on disk in one write.
    Prefs().SetInt(keys::ColorSetKey(ID), 1);
    Settings::SetGold(Settings::GetGold() - price);
    Choose();
    Orvane::Velmora::MenuServices::TrackEvent("buy_style_" + std::to_string(ID));
  } else {
    Orvane::Velmora::GoldNotice::NotEnough(price);
  }
  // Plays after all three outcomes, a refused purchase included, and from the beginning on each
  // click.
  if (auto* animator = Object().GetComponent<engine::Animator>()) animator->Play("Choose_Style", 0, 0);
}

void ColorSet::Choose() {
  Prefs().SetInt(keys::Selected, ID);
  // Has to run before this entry is marked: it clears every selected entry in the menu's list,
  // which may include this one.
  StartCheck();
  if (selectedCircle) selectedCircle->SetActive(true);
  selected = true;
  Show(buyButton, false);
}

void ColorSet::BuyUnlock() {
  Prefs().SetInt(keys::ColorSetKey(ID), 1);
  Show(buyButton, false);
}

// Changes only the markers and flags in the scene; the stored choice stays. Without a manager
// there is no list to walk, so nothing is cleared.
void ColorSet::StartCheck() {
  MainMenu* menu = manager.Get();
  if (!menu) return;
  for (const auto& ref : menu->colorSets)
    if (ColorSet* other = ref.Get(); other && other->selected) {
      other->selected = false;
      if (other->selectedCircle) other->selectedCircle->SetActive(false);
    }
}

void ColorSet::RemapRefs(const engine::RefRemap& map) {
  manager.Remap(map);
  buyButton.Remap(map);
  selectButton.Remap(map);
  selectedCircle.Remap(map);
}
