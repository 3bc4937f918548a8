// The panel a second game on one profile shows over the menu: "Another Velmora is using this
// profile", with WAIT (the game tries the profile's lock a few times a second, never waiting on
// it, and starts again on the profile once the other game has gone) and PLAY WITHOUT SAVING
// (the panel goes, and nothing this game plays is kept). Made once at start, kept across scenes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace Orvane::Velmora {

class ProfileWaitPanel : public engine::ComponentOf<ProfileWaitPanel> {
 public:
  static constexpr const char* kTitle = "Another Velmora is using this profile";
  static constexpr const char* kAsk =
      "Wait until it closes to keep your progress, or play now without saving.";
  static constexpr const char* kWaiting = "Waiting for the other Velmora to close...";
  static constexpr double kTrySeconds = 0.25;  // between two tries of the lock

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::ui::Text> message;
  engine::Ref<engine::GameObject> waitButton;

  void Update() override;
  void OnWaitPress();
  void OnPlayWithoutSavingPress();
  bool Waiting() const { return waiting_; }
  void RemapRefs(const engine::RefRemap& map) override;

 private:
  bool waiting_ = false;
  double nextTry_ = 0;
};

// Builds the panel, shown, in `world` (only when the world's ProfileHold is offered) and keeps it
// across scene loads.
engine::GameObject& BuildProfileWaitPanel(engine::World& world);

}  // namespace Orvane::Velmora
