/*
 * Draws the player's pause from LevelPause's state and turns button presses and the R key into
 * calls on the pause, the HUD and the sound settings. Start wires the buttons and hides the
 * panels; after that Update asks LevelPause each frame whether the player holds the level and sets
 * panel and icons to match, so no copy of the pause state is kept here. The reset question is a
 * second panel that takes the place of the first, and pausedForReset_ links its opening to its
 * cancelling.
 */
#include "game/level/PausePanel.h"

#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/SceneIndices.h"
#include "game/level/KoreoManager.h"
#include "game/level/LevelPause.h"
#include "game/level/PlayFeedback.h"
#include "game/level/UI_Manager.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/SoundSettings.h"
#include "game/progress/StoredKeys.h"

using Orvane::Velmora::ProgressStore;
using Orvane::Velmora::SoundSettings;

namespace {

LevelPause* Pause(engine::World& world) { return world.FindComponent<LevelPause>(); }

// Calls SetActive only on a real change, because Show runs every frame; an empty reference is
// skipped.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

template <class Method>
void Wire(const engine::Ref<engine::ui::Button>& button, PausePanel& panel, Method method) {
  if (auto* b = button.Get()) b->onClick.AddPersistentListener(panel, method);
}

// Asks for activity in the hierarchy, so a panel under a hidden parent counts as not shown.
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveInHierarchy(); }

}  // namespace

void PausePanel::Start() {
  // Read once here, so a later change of the stored value does not reach this panel.
  developerMode = ProgressStore::Preferences().GetInt(Orvane::Velmora::StoredKeys::DeveloperMode) == 1;
  Wire(resumeButton, *this, &PausePanel::Resume);
  Wire(retryButton, *this, &PausePanel::Retry);
  Wire(menuButton, *this, &PausePanel::ReturnToMenu);
  Wire(resetConfirmButton, *this, &PausePanel::ConfirmReset);
  Wire(resetCancelButton, *this, &PausePanel::CancelReset);
  constexpr int kStep = 10;  // the settings' own step
  // The tuples point at the button references, so an unset button is simply passed over. Each
  // button gets its own signed step: musicDown calls StepMusic(-10), effectsUp calls
  // StepEffects(10).
  for (auto [button, bindingStep, bindingMusic] : {std::tuple{&musicDown, -kStep, true}, std::tuple{&musicUp, kStep, true},
                                                   std::tuple{&effectsDown, -kStep, false}, std::tuple{&effectsUp, kStep, false}})
    if (auto* b = button->Get())
      // Copied out: a lambda may not capture a structured binding in every compiler we build with.
      b->onClick.AddPersistentListener(*this, [step = bindingStep, music = bindingMusic](PausePanel& p) {
        if (music)
          p.StepMusic(step);
        else
          p.StepEffects(step);
      });
  ShowVolumes();
  // With a panel of buttons, a tap on the screen is no longer the way back: it could be meant
  // for a button.
  if (LevelPause* pause = Pause(GetWorld()); pause && panel) pause->resumeOnTap = false;
  SetShown(panel, false);
  SetShown(resetPanel, false);
  SetShown(playIcon, false);
}

void PausePanel::Update() {
  engine::World& world = GetWorld();
  // R does nothing while the question is open, so a second press neither asks again nor restarts
  // the level.
  if (world.input().KeyDown(engine::Key::R) && !Shown(resetPanel)) {
    if (developerMode)
      AskReset();
    else
      Retry();
    // Skips Show for this frame: AskReset has already set both panels, and the icons follow on the
    // next update.
    return;
  }
  Show();
}

void PausePanel::Show() {
  const LevelPause* pause = Pause(GetWorld());
  // Only the player's own reason opens the panel; a pause for lost focus or a video leaves it
  // closed. Resume clears that reason at once, so the panel is already gone while the count-in
  // runs.
  const bool byPlayer = pause && pause->PausedByPlayer();
  SetShown(panel, byPlayer && !Shown(resetPanel));
  SetShown(pauseIcon, !byPlayer);
  SetShown(playIcon, byPlayer);
}

void PausePanel::StepMusic(int percent) {
  // The setting is stored first, then the level takes it over, and ShowVolumes reads it back, so
  // the label shows the value the settings report and not the sum computed here.
  SoundSettings::SetMusicVolume(SoundSettings::MusicVolume() + percent);
  if (KoreoManager* koreo = KoreoManager::instance.Get()) koreo->ApplySoundSettings();
  ShowVolumes();
}

void PausePanel::StepEffects(int percent) {
  SoundSettings::SetEffectsVolume(SoundSettings::EffectsVolume() + percent);
  if (KoreoManager* koreo = KoreoManager::instance.Get()) koreo->ApplySoundSettings();
  // Effects also play through PlayFeedback's own source, which needs its volume set separately
  // from the level driver's.
  if (PlayFeedback* feedback = PlayFeedback::instance.Get()) feedback->ApplyEffectsVolume();
  ShowVolumes();
}

void PausePanel::ShowVolumes() {
  if (auto* t = musicValue.Get()) t->text = std::to_string(SoundSettings::MusicVolume()) + "%";
  if (auto* t = effectsValue.Get()) t->text = std::to_string(SoundSettings::EffectsVolume()) + "%";
}

void PausePanel::Resume() {
  if (LevelPause* pause = Pause(GetWorld())) pause->Resume(LevelPause::kPlayer);
  Show();
}

void PausePanel::Retry() {
  // Without a HUD the level scene is loaded directly, so retry still works; ReturnToMenu has no
  // such fallback and does nothing.
  if (UI_Manager* hud = UI_Manager::instance.Get())
    hud->Restart();
  else
    GetWorld().LoadScene(kLevelSceneIndex);
}

void PausePanel::ReturnToMenu() {
  if (UI_Manager* hud = UI_Manager::instance.Get()) hud->ReturnToMenu();
}

void PausePanel::AskReset() {
  if (!resetPanel) return;  // no question to ask, so nothing is deleted
  LevelPause* pause = Pause(GetWorld());
  // True only if this question causes the pause. If the player had already paused, cancelling must
  // lead back to the pause panel instead of resuming the run.
  pausedForReset_ = pause && !pause->PausedByPlayer();
  if (pausedForReset_) pause->Pause(LevelPause::kPlayer);
  SetShown(panel, false);
  SetShown(resetPanel, true);
}

void PausePanel::ConfirmReset() {
  // A developer reset: everything the player has is forgotten, on disk too, before the menu starts.
  engine::Preferences& prefs = ProgressStore::Preferences();
  prefs.DeleteAll();
  prefs.Flush();
  GetWorld().LoadScene(kMenuSceneIndex);
}

void PausePanel::CancelReset() {
  SetShown(resetPanel, false);
  // Resumes only the pause AskReset made. The flag is then cleared, and Show brings the pause
  // panel back if the player's pause still stands.
  if (pausedForReset_)
    if (LevelPause* pause = Pause(GetWorld())) pause->Resume(LevelPause::kPlayer);
  pausedForReset_ = false;
  Show();
}

void PausePanel::RemapRefs(const engine::RefRemap& map) {
  panel.Remap(map);
  resumeButton.Remap(map);
  retryButton.Remap(map);
  menuButton.Remap(map);
  pauseIcon.Remap(map);
  playIcon.Remap(map);
  musicDown.Remap(map);
  musicUp.Remap(map);
  effectsDown.Remap(map);
  effectsUp.Remap(map);
  musicValue.Remap(map);
  effectsValue.Remap(map);
  resetPanel.Remap(map);
  resetConfirmButton.Remap(map);
  resetCancelButton.Remap(map);
}
