// The result screen's replay widgets: "Watch replay", "Save replay", the line that says where a
// saved replay went, and the banner shown while a replay is watched. Only the layout's; the
// replays (ReplayDesk) find them on the level's HUD, wire the buttons and write the line.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class ReplayWidgets : public engine::ComponentOf<ReplayWidgets> {
 public:
  // Designer.
  engine::Ref<engine::ui::Button> watchButton, saveButton;
  engine::Ref<engine::ui::Text> saveNote;
  engine::Ref<engine::GameObject> watchingBanner;
  std::string savedFormat = "saved to {}";

  void RemapRefs(const engine::RefRemap& map) override {
    watchButton.Remap(map);
    saveButton.Remap(map);
    saveNote.Remap(map);
    watchingBanner.Remap(map);
  }
};
