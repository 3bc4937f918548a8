// What a player sees and hears of each verdict in play: a sound for a catch, a perfect catch, a
// miss and the death that follows it (the effects volume); a judgement word near the ring that
// fades; a streak counter under it; at death a short red flash and the camera's shake. The level
// driver reports each verdict through Verdict; everything shown is designer data in hud.json.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class PlayFeedback : public engine::ComponentOf<PlayFeedback> {
 public:
  static inline engine::Ref<PlayFeedback> instance;

  // Designer.
  engine::Ref<engine::ui::Text> judgement, streak;
  engine::Ref<engine::ui::Image> flash;
  std::string perfectWord = "PERFECT", catchWord = "GOOD", missWord = "MISS";
  engine::Color perfectColor{1, 0.85f, 0.3f, 1}, catchColor{1, 1, 1, 1}, missColor{1, 0.3f, 0.3f, 1};
  float judgementSeconds = 0.6f;  // the word fades out over this long
  float flashSeconds = 0.35f;
  int streakFrom = 2;             // the counter shows from this many catches in a row
  std::string streakFormat = "{} IN A ROW";
  engine::ClipHandle catchSound, perfectSound, missSound, deathSound;
  float deathSoundDelay = 0.12f;  // after the miss's own sound

  enum class Kind { Catch, Perfect, Bonus, Miss };

  void Awake() override;
  void Start() override;
  void Update() override;
  void RemapRefs(const engine::RefRemap& map) override;
  const engine::CallTable& Calls() const override;  // DeathSound

  // A verdict of the run: `points` and whether the catch was in the part's middle, as scored.
  void Verdict(int points, bool middle);
  void Show(Kind kind);
  void DeathSound();
  // Takes the stored effects volume (at start, and when it changes in play).
  void ApplyEffectsVolume();

  int Streak() const { return streak_; }

 private:
  void Play(const engine::ClipHandle& clip);
  void ShowStreak();

  engine::Ref<engine::AudioSource> source_;
  float judgementLeft_ = 0;
  float flashLeft_ = 0;
  engine::Color judgementColor_{};
  int streak_ = 0;
};
