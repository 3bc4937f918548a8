// The level's pause: Escape or P, the window losing focus, the HUD's pause button, and a rewarded
// video on screen each hold the level (world time stops, the road stands, the music waits where
// it is). A video's pause ends when the video closes; the player's own pauses end with Escape,
// P, the pause button or a tap, then the count-in plays and road and music go on together.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

class LevelPause : public engine::ComponentOf<LevelPause> {
 public:
  // Before the level driver's per-frame step, so a paused frame's tap does not start the level.
  static constexpr int kExecutionOrder = -200;

  enum Reason : uint8_t { kPlayer = 1, kFocus = 2, kVideo = 4 };

  float countInSeconds = 2;  // designer: how long the count-in of a resume lasts
  bool resumeOnTap = true;   // a tap anywhere resumes (off where a pause panel has its own buttons)

  void Update() override;
  void OnApplicationPause(bool pause) override;
  // Leaving the level while it is held (retry or menu from the pause panel) gives the next scene
  // its time back.
  void OnDestroy() override;

  // The HUD's pause button: pauses, or (while paused) asks to resume.
  void TogglePause();
  void Pause(Reason reason);
  // Ends `reason`; when none is left, the count-in starts (or, for a video alone, play goes on).
  void Resume(Reason reason);

  bool Paused() const { return reasons_ != 0 || countingIn_; }
  bool CountingIn() const { return countingIn_; }
  bool PausedByPlayer() const { return (reasons_ & kPlayer) != 0; }

 private:
  void Hold();
  void StartCountIn();
  void Release();

  uint8_t reasons_ = 0;
  int64_t pausedFrame_ = -1;  // the press that paused is not also the tap that resumes
  bool held_ = false;
  bool countingIn_ = false;
  bool needsCountIn_ = false;  // a pause of the player's (not only a video) since the hold began
  float countInLeft_ = 0;
  float savedTimeScale_ = 1;
};
