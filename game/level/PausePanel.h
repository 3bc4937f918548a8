// What a player sees of a pause: the panel (resume, retry, menu, the music and effect volumes) and the pause button's icon
// turning into a play icon (the level's own count-in shows after a resume); and the level's keys: R retries, and
// only with the menu's developer mode on does R ask whether to forget every stored preference.
// Each part is optional: a HUD file without it keeps the plain pause.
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

class PausePanel : public engine::ComponentOf<PausePanel> {
 public:
  // After the level's pause, so a frame's pause or resume shows in that same frame.
  static constexpr int kExecutionOrder = -190;

  engine::Ref<engine::GameObject> panel;                       // designer: shown while the player pauses
  engine::Ref<engine::ui::Button> resumeButton, retryButton, menuButton;  // designer, on the panel
  engine::Ref<engine::GameObject> pauseIcon, playIcon;        // designer: the pause button's two faces
  // designer, on the panel: the music and effect volumes, in the settings' steps
  engine::Ref<engine::ui::Button> musicDown, musicUp, effectsDown, effectsUp;
  engine::Ref<engine::ui::Text> musicValue, effectsValue;
  engine::Ref<engine::GameObject> resetPanel;                  // designer: the developer reset's question
  engine::Ref<engine::ui::Button> resetConfirmButton, resetCancelButton;  // designer, on that panel
  bool developerMode = false;  // the menu's DEVELOPER_MODE, as it last stored it

  void Start() override;
  void Update() override;
  void RemapRefs(const engine::RefRemap& map) override;

  void Resume();
  void Retry();
  void ReturnToMenu();
  void AskReset();
  void ConfirmReset();
  void CancelReset();
  void StepMusic(int percent);
  void StepEffects(int percent);

 private:
  void Show();
  void ShowVolumes();
  bool pausedForReset_ = false;  // the question paused the level, so its answer resumes it
};
