// One entry of the menu's colour-set row: a catcher colour set with its price. It can be bought
// with gold and, once owned, chosen; the chosen set's ID is stored as "Selected" and becomes the
// level's colour set when a song is played. Ownership is stored as "ColorSet" + ID.
// Children by index: 0 the selection marker, 1 the select button, 2 the buy button (whose child 1
// is the price label).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}
class MainMenu;

class ColorSet : public engine::ComponentOf<ColorSet> {
 public:
  engine::Ref<MainMenu> manager;  // designer-set
  engine::Ref<engine::ui::Button> buyButton;
  engine::Ref<engine::ui::Button> selectButton;
  engine::Ref<engine::GameObject> selectedCircle;
  bool selected = false;
  int ID = 0;          // designer-set: also the index of the level's colour-set style
  int price = 0;       // designer-set, in gold
  bool forAd = false;  // designer-set; nothing reads it

  void ConnectComponents();
  // Owns (buying it when needed and affordable) and chooses this set; plays "Choose_Style".
  void Buy();
  // Owned without paying; the choice does not change (the developer console's unlock-all).
  void BuyUnlock();
  // Clears every entry's choice marker; chooses nothing.
  void StartCheck();

  void Awake() override;
  void Start() override;
  void RemapRefs(const engine::RefRemap& map) override;

 private:
  void Choose();
  bool Owned() const;  // any non-zero stored value
};
