/*
 * Fades a cover image by changing its alpha over several frames in a routine. FadeIn() and
 * FadeOut() stop the running fade, announce the new one, then start it.
 */
#include "game/menu/ScreenFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace Orvane::Velmora {

void ScreenFade::Start() {
  if (startFadeSeconds > 0) FadeOut(startFadeSeconds);
  else if (Cover) Cover->Object().SetActive(false);
}

void ScreenFade::FadeIn(float seconds) {
  // Two fades at once would both write the cover's alpha.
  StopAllRoutines();
  onFadeInStarted.Invoke("screen fade in", seconds);
  StartRoutine(Fade(0, 1, seconds));
}

void ScreenFade::FadeOut(float seconds) {
  StopAllRoutines();
  onFadeOutStarted.Invoke("screen fade out", seconds);
  StartRoutine(Fade(1, 0, seconds));
}

engine::Routine ScreenFade::Fade(float from, float to, float seconds) {
  engine::ui::Image* cover = Cover.Get();
  if (!cover) co_return;
  cover->Object().SetActive(true);
  cover->raycastTarget = true;
  float t = 0;
  while (t < 1) {
    // With 0.4 s and frames of 0.1 s, t grows by 0.25; a duration of zero finishes in one step.
    t = seconds > 0 ? engine::Clamp01(t + GetWorld().time().deltaTime / seconds) : 1.0f;
    // Tested again after each wait, as the image may be gone by then.
    if (!Cover) co_return;
    cover->color.a = from + (to - from) * t;
    co_await engine::WaitFrame{};
  }
  if (Cover && to <= 0) cover->Object().SetActive(false);
}

void ScreenFade::RemapRefs(const engine::RefRemap& map) {
  Cover.Remap(map);
  onFadeInStarted.RemapRefs(map);
  onFadeOutStarted.RemapRefs(map);
}

}  // namespace Orvane::Velmora
