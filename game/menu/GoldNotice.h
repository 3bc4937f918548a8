// The answer to buying without enough gold: a panel that says what the thing costs, what the
// player has, and where gold comes from (designer text in main_menu.json, "{price}", "{gold}" and
// "{missing}" filled in), closed by its button, a tap on it, or after a few seconds.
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

namespace Orvane::Velmora {

class GoldNotice : public engine::ComponentOf<GoldNotice> {
 public:
  static inline engine::Ref<GoldNotice> instance;

  engine::Ref<engine::GameObject> panel;       // designer
  engine::Ref<engine::ui::Text> message;       // designer
  engine::Ref<engine::ui::Button> closeButton;  // designer
  std::string format = "This costs {price} gold; you have {gold}.";
  float seconds = 5;  // shown this long unless closed

  void Awake() override;
  void Start() override;
  void Update() override;
  void RemapRefs(const engine::RefRemap& map) override;

  // The buying code's word that `price` was more than the player has.
  static void NotEnough(int price);
  void Show(int price);
  void Close();

 private:
  float left_ = 0;
};

}  // namespace Orvane::Velmora
