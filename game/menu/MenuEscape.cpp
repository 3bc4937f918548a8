/*
 * Turns Escape and Enter in the menu into closing panels or quitting. Update reads the keys and
 * hands Escape to Back, which closes the first open panel in a fixed order or, with none open,
 * raises the quit question. The question's two buttons lead to the same Quit and Stay that the
 * keys use.
 */
#include "game/menu/MenuEscape.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/menu/CalibrationScreen.h"
#include "game/menu/SettingsPanel.h"

namespace Orvane::Velmora {

namespace {
// A panel under an inactive parent counts as closed, and so does an unset reference.
bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
}  // namespace

void MenuEscape::Start() {
  if (auto* b = quitButton.Get()) b->onClick.AddPersistentListener(*this, &MenuEscape::Quit);
  if (auto* b = stayButton.Get()) b->onClick.AddPersistentListener(*this, &MenuEscape::Stay);
}

void MenuEscape::Update() {
  const engine::Input& input = GetWorld().input();
  // Escape is tested first, so if both keys go down in one frame only Escape acts.
  if (input.KeyDown(engine::Key::Escape))
    Back();
  else if (input.KeyDown(engine::Key::Enter) && Shown(quitPanel.Get()))
    Quit();
}

void MenuEscape::Back() {
  // The order of these tests decides which panel a press closes when several are open; one press
  // closes one panel.
  if (Shown(goldNotice.Get())) {
    goldNotice->SetActive(false);
  } else if (Shown(practicePanel.Get())) {
    practicePanel->SetActive(false);
  } else if (CalibrationScreen* screen = calibration.Get(); screen && Shown(screen->Panel.Get())) {
    // The calibration screen and the settings are closed by their own Close, not by hiding the
    // panel from here.
    screen->Close();
  } else if (SettingsPanel* panel = settings.Get(); panel && Shown(panel->Panel.Get())) {
    panel->Close();
  } else if (Shown(devConsole.Get())) {
    devConsole->SetActive(false);
  } else if (Shown(quitPanel.Get())) {
    Stay();
  } else {
    AskToQuit();
  }
}

bool MenuEscape::PanelShown() const {
  const CalibrationScreen* screen = calibration.Get();
  const SettingsPanel* panel = settings.Get();
  return Shown(goldNotice.Get()) || (screen && Shown(screen->Panel.Get())) || (panel && Shown(panel->Panel.Get())) ||
         Shown(devConsole.Get()) || Shown(quitPanel.Get());
}

void MenuEscape::AskToQuit() {
  if (engine::GameObject* panel = quitPanel.Get())
    panel->SetActive(true);
  else
    Quit();  // a menu file without the question keeps the old way
}

void MenuEscape::Quit() { GetWorld().RequestQuit(); }

void MenuEscape::Stay() {
  if (engine::GameObject* panel = quitPanel.Get()) panel->SetActive(false);
}

void MenuEscape::RemapRefs(const engine::RefRemap& map) {
  practicePanel.Remap(map);
  calibration.Remap(map);
  settings.Remap(map);
  devConsole.Remap(map);
  goldNotice.Remap(map);
  quitPanel.Remap(map);
  quitButton.Remap(map);
  stayButton.Remap(map);
}

}  // namespace Orvane::Velmora
