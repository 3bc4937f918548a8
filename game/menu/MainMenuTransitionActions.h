// Fades the menu music with the menu's screen transitions: out as the screen fades in (covers
// the menu), up again as it fades out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}

namespace Orvane::Velmora {

class MainMenuTransitionActions : public engine::ComponentOf<MainMenuTransitionActions> {
 public:
  engine::Ref<engine::AudioSource> Audio;  // designer-set: the menu music
  float fullVolume = 1;                    // the top of the fades: the player's music volume

  void OnFadeInStarted(float fadeDuration);
  void OnFadeOutStarted(float fadeDuration);
  // From the opposite end of the range to `targetVolume` over `duration` seconds of game time; the
  // range is scaled by fullVolume as it is at each step.
  engine::Routine FadeVolume(float targetVolume, float duration);
  void RemapRefs(const engine::RefRemap& map) override { Audio.Remap(map); }
};

}  // namespace Orvane::Velmora
