// Escape (a phone's back button) in the menu: it closes the topmost open panel (the calibration
// screen, the settings, the developer console, the not-enough-gold notice), and with none open it asks before quitting; a
// second Escape answers "stay", Enter or the quit button quits.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace Orvane::Velmora {

class CalibrationScreen;
class SettingsPanel;

class MenuEscape : public engine::ComponentOf<MenuEscape> {
 public:
  engine::Ref<engine::GameObject> practicePanel;  // the practice picker's
  engine::Ref<CalibrationScreen> calibration;
  engine::Ref<SettingsPanel> settings;
  engine::Ref<engine::GameObject> devConsole;
  engine::Ref<engine::GameObject> goldNotice;
  engine::Ref<engine::GameObject> quitPanel;             // designer: the question
  engine::Ref<engine::ui::Button> quitButton, stayButton;  // designer, on the question

  void Start() override;
  void Update() override;
  void RemapRefs(const engine::RefRemap& map) override;

  // One press of Escape.
  void Back();
  // A panel is open over the menu (the ones Escape closes, the quit question included).
  bool PanelShown() const;
  void AskToQuit();
  void Quit();
  void Stay();
};

}  // namespace Orvane::Velmora
