// Says (through the engine's input) when the all-songs list is what the player sees: no splash
// over it, no panel open, no level loading. That is the one screen where the player's own song
// files are taken, so a backend's way of picking them (the browser page's "+ Songs" button) shows
// only there.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MainMenu;
namespace engine {
class GameObject;
}

namespace Orvane::Velmora {

class MenuEscape;

class SongFilesWelcome : public engine::ComponentOf<SongFilesWelcome> {
 public:
  engine::Ref<engine::GameObject> songsPage;  // the all-songs tab's page
  engine::Ref<MainMenu> menu;                 // its splash and the level's loading
  engine::Ref<MenuEscape> panels;             // the panels that open over the menu

  void Update() override;
  void OnDisable() override;
  void RemapRefs(const engine::RefRemap& map) override;

  bool Welcome() const;
};

}  // namespace Orvane::Velmora
