/*
 * Each transition event starts a routine that moves the music volume one step a frame between
 * silence and fullVolume.
 */
#include "game/menu/MainMenuTransitionActions.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace Orvane::Velmora {

void MainMenuTransitionActions::OnFadeInStarted(float fadeDuration) { StartRoutine(FadeVolume(0, fadeDuration)); }

void MainMenuTransitionActions::OnFadeOutStarted(float fadeDuration) { StartRoutine(FadeVolume(1, fadeDuration)); }

engine::Routine MainMenuTransitionActions::FadeVolume(float targetVolume, float duration) {
  const float startVolume = 1 - targetVolume;
  float lerp = 0;
  while (true) {
    // A fade of no length (or a nonsensical one) lands on its target at once.
    lerp = duration > 0 ? engine::Clamp01(lerp + GetWorld().time().deltaTime * (1 / duration)) : 1.0f;
    // Halfway to silence with fullVolume at 0.6 this gives (1 + (0 - 1) * 0.5) * 0.6 = 0.3.
    if (engine::AudioSource* audio = Audio.Get())
      audio->volume = (startVolume + (targetVolume - startVolume) * lerp) * fullVolume;
    co_await engine::WaitFrame{};
    // Clamp01 caps lerp at exactly 1, so the equality test is met; it follows the wait, so the
    // routine ends a frame after the final volume is set.
    if (lerp == 1) co_return;
  }
}

}  // namespace Orvane::Velmora
