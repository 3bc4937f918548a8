#include "game/level/LevelPause.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/level/KoreoManager.h"
#include "game/progress/ProgressStore.h"
#include "sdk/ads/AdNetwork.h"

namespace {
bool VideoShowing(const engine::World& world) {
  const auto* ads = world.FindService<sdk::AdNetwork>();
  return ads && ads->State() == sdk::AdNetwork::VideoState::Showing;
}
}  // namespace

void LevelPause::Update() {
  const engine::World& world = GetWorld();
  const engine::Input& input = world.input();
  const bool video = VideoShowing(world);
  if (video && !(reasons_ & kVideo)) Pause(kVideo);
  if (!video && (reasons_ & kVideo)) Resume(kVideo);

  if (countingIn_) {
    countInLeft_ -= world.time().unscaledDeltaTime;
    if (countInLeft_ <= 0) Release();
    return;
  }
  const bool key = input.KeyDown(engine::Key::Escape) || input.KeyDown(engine::Key::P);
  if (key) {
    TogglePause();
  } else if (resumeOnTap && (reasons_ & kPlayer) && input.PointerDown() && world.time().frameCount != pausedFrame_) {
    Resume(kPlayer);  // a tap anywhere goes on, as on a phone
  }
}

void LevelPause::OnApplicationPause(bool pause) {
  if (pause)
    Pause(kFocus);
  else
    Resume(kFocus);
}

void LevelPause::OnDestroy() {
  if (held_) GetWorld().time().timeScale = savedTimeScale_;
}

void LevelPause::TogglePause() {
  if (reasons_ & kPlayer)
    Resume(kPlayer);
  else if (!countingIn_)
    Pause(kPlayer);
}

void LevelPause::Pause(Reason reason) {
  if (reason != kVideo) needsCountIn_ = true;
  if (reason == kPlayer) {
    pausedFrame_ = GetWorld().time().frameCount;
    // A player who pauses may be about to put the phone away: the run's progress goes to disk now,
    // as it does when the game loses focus.
    Orvane::Velmora::ProgressStore::Preferences().Flush();
  }
  reasons_ |= reason;
  countingIn_ = false;
  Hold();
}

void LevelPause::Resume(Reason reason) {
  if (!(reasons_ & reason)) return;
  reasons_ &= static_cast<uint8_t>(~reason);
  if (reasons_ != 0) return;
  // A video that paused a running level hands back at once (the continue's own tap follows);
  // the player's pauses end with the count-in.
  if (needsCountIn_)
    StartCountIn();
  else
    Release();
}

void LevelPause::Hold() {
  engine::World& world = GetWorld();
  if (!held_) {
    held_ = true;
    savedTimeScale_ = world.time().timeScale;
  }
  world.time().timeScale = 0;
  if (KoreoManager* koreo = KoreoManager::instance.Get()) koreo->HoldLevel();
}

void LevelPause::StartCountIn() {
  needsCountIn_ = false;
  KoreoManager* koreo = KoreoManager::instance.Get();
  if (!koreo || !koreo->playing) {
    Release();  // nothing was moving: nothing to count in
    return;
  }
  countingIn_ = true;
  countInLeft_ = countInSeconds;
  // Time runs again for the count-in's own display; the road and the music wait for its end.
  GetWorld().time().timeScale = savedTimeScale_;
  if (engine::GameObject* counter = koreo->counter.Get()) {
    counter->SetActive(false);
    counter->SetActive(true);
  }
  if (engine::AudioSource* sound = koreo->counterAS.Get()) sound->PlayOneShot(sound->Clip());
}

void LevelPause::Release() {
  countingIn_ = false;
  held_ = false;
  GetWorld().time().timeScale = savedTimeScale_;
  if (KoreoManager* koreo = KoreoManager::instance.Get()) koreo->ReleaseLevel();
}
