// What the second-chance panel says it costs (a rewarded video, or nothing when the game runs
// without adverts) and its "no thanks" button, which goes to the result screen at once.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class SecondChanceOffer : public engine::ComponentOf<SecondChanceOffer> {
 public:
  // Designer.
  engine::Ref<engine::ui::Text> label, note;
  engine::Ref<engine::ui::Button> declineButton;
  std::string paidLabel = "WATCH A VIDEO", freeLabel = "CONTINUE";
  std::string paidNote, freeNote;

  void Start() override;
  void RemapRefs(const engine::RefRemap& map) override;
  void Decline();
};
