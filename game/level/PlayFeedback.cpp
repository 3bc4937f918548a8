/*
 * Turns each verdict into a sound, a fading word, a streak count and, for a miss, a red flash and
 * a camera shake. Verdict picks a Kind, Show starts the effects and sets the countdowns
 * judgementLeft_ and flashLeft_, and Update runs those down and hides what has faded. Sounds go
 * through one audio source that Start creates, so nothing is heard before Start.
 */
#include "game/level/PlayFeedback.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/CatcherBase.h"
#include "game/progress/SoundSettings.h"

namespace {

void SetShown(engine::GameObject& object, bool shown) {
  if (object.ActiveSelf() != shown) object.SetActive(shown);
}

// Replaces the first {} only: "{} IN A ROW" with 3 gives "3 IN A ROW". A format without {} comes
// back unchanged.
std::string Formatted(const std::string& format, int n) {
  std::string text = format;
  if (const size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, std::to_string(n));
  return text;
}

}  // namespace

void PlayFeedback::Awake() { instance = this; }

void PlayFeedback::Start() {
  source_ = Object().AddComponent<engine::AudioSource>();
  ApplyEffectsVolume();
  if (auto* t = judgement.Get()) SetShown(t->Object(), false);
  if (auto* t = streak.Get()) SetShown(t->Object(), false);
  if (auto* f = flash.Get()) SetShown(f->Object(), false);
}

void PlayFeedback::Update() {
  // Unscaled time keeps the word and the flash fading while a pause holds the time scale at 0.
  const float dt = GetWorld().time().unscaledDeltaTime;
  if (auto* t = judgement.Get(); t && judgementLeft_ > 0) {
    judgementLeft_ = std::max(0.0f, judgementLeft_ - dt);
    engine::Color c = judgementColor_;
    // The fade starts from the stored colour each frame, so alpha falls in a straight line and
    // does not compound: with 0.3 s left of 0.6 s it is half the colour's own alpha. The test
    // keeps a zero duration from dividing by zero.
    c.a *= judgementSeconds > 0 ? judgementLeft_ / judgementSeconds : 0;
    t->color = c;
    SetShown(t->Object(), judgementLeft_ > 0);
  }
  if (auto* f = flash.Get(); f && flashLeft_ > 0) {
    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
    engine::Color c = f->color;
    // The flash peaks at 0.6 alpha, so the level stays visible through it.
    c.a = flashSeconds > 0 ? 0.6f * flashLeft_ / flashSeconds : 0;
    f->color = c;
    SetShown(f->Object(), flashLeft_ > 0);
  }
}

// The order of the tests matters: no points is a miss even with `middle` set, and a middle catch
// is perfect whatever its points. Off the middle, 1 point is a catch and 2 or more are a bonus.
void PlayFeedback::Verdict(int points, bool middle) {
  if (points <= 0)
    Show(Kind::Miss);
  else if (middle)
    Show(Kind::Perfect);
  else if (points == 1)
    Show(Kind::Catch);
  else
    Show(Kind::Bonus);
}

// Perfect and Catch lengthen the streak, Miss resets it, and Bonus leaves it alone.
void PlayFeedback::Show(Kind kind) {
  const std::string* word = nullptr;
  switch (kind) {
    case Kind::Perfect:
      word = &perfectWord, judgementColor_ = perfectColor, ++streak_;
      Play(perfectSound);
      break;
    case Kind::Catch:
      word = &catchWord, judgementColor_ = catchColor, ++streak_;
      Play(catchSound);
      break;
    case Kind::Bonus:  // spin zones and road lines: a bright sound, no word of their own
      Play(perfectSound);
      break;
    case Kind::Miss:
      word = &missWord, judgementColor_ = missColor, streak_ = 0;
      Play(missSound);
      // The call is made by name, so this string must match the entry in Calls().
      Invoke("DeathSound", deathSoundDelay);
      flashLeft_ = flashSeconds;
      if (auto* f = flash.Get()) SetShown(f->Object(), true);
      if (CatcherBase* catcher = CatcherBase::instance.Get()) catcher->ShakeCamera();
      break;
  }
  // A bonus has no word, so an earlier word keeps its text, colour and remaining time.
  if (auto* t = judgement.Get(); t && word) {
    t->text = *word;
    t->color = judgementColor_;
    judgementLeft_ = judgementSeconds;
    SetShown(t->Object(), true);
  }
  ShowStreak();
}

void PlayFeedback::DeathSound() { Play(deathSound); }

void PlayFeedback::ApplyEffectsVolume() {
  // The setting is a percentage and the source takes a fraction: 70 becomes 0.7.
  if (auto* source = source_.Get()) source->volume = static_cast<float>(Orvane::Velmora::SoundSettings::EffectsVolume()) / 100;
}

void PlayFeedback::ShowStreak() {
  auto* t = streak.Get();
  if (!t) return;
  const bool shown = streak_ >= streakFrom;
  if (shown) t->text = Formatted(streakFormat, streak_);
  SetShown(t->Object(), shown);
}

void PlayFeedback::Play(const engine::ClipHandle& clip) {
  if (auto* source = source_.Get(); source && clip) source->PlayOneShot(clip);
}

void PlayFeedback::RemapRefs(const engine::RefRemap& map) {
  judgement.Remap(map);
  streak.Remap(map);
  flash.Remap(map);
  source_.Remap(map);
}

const engine::CallTable& PlayFeedback::Calls() const {
  static const engine::CallTable table = engine::CallTable::Of<PlayFeedback>({{"DeathSound", &PlayFeedback::DeathSound}});
  return table;
}
