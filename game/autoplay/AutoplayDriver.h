// Plays a level through the player's own input: taps to start, drags the ring so that a part of the
// next chip's colour faces the road, swipes in spin zones, and (when asked) misses a chip or presses
// continue. It reads the scene as a player's eyes would and writes only engine::Input, through
// engine::ScriptedInput, before each frame:
//
//   AutoplayDriver driver(world, {});
//   backend.SetBeforeFrame([&] { driver.BeforeFrame(); });
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {
class World;
}
class CatcherController;
class KoreoManager;
class UI_Manager;

struct AutoplayOptions {
  // Meet the chip with this index (0 = the song's first chip, in timeline order) with the wrong
  // colour; -1 meets every chip with its own colour.
  int missAt = -1;
  // Catch every chip whose index i has (i + 1) % plainEvery == 0 off the part's middle (a plain
  // catch instead of a perfect one); 0 aims every chip at the middle.
  int plainEvery = 0;
  // How far off the middle those chips are met: outside the perfect band (about 8 degrees with the
  // shipped ring) and inside the angle where the aimed part still meets the chip first (about 12).
  float plainOffsetDegrees = 10;
  // After a miss, press the HUD's continue button and tap to play on.
  bool pressContinue = false;
  // Presses continue in place of the pointer on the HUD's button (for a HUD not yet built).
  std::function<void()> continueOverride;
  // Pause the level with the P key once this many chips have been met (-1: never), and resume it
  // with a tap `pauseFrames` frames later, as a player who looks away for a moment.
  int pauseAtChip = -1;
  int pauseFrames = 60;
  // Frames to wait after a miss before pressing continue (the panel opens in the miss's step).
  int continueDelayFrames = 30;
  // Horizontal pointer travel per frame while swiping in a spin zone, in pixels.
  float swipeStepPixels = 40;
  // Where the finger goes down, as a fraction of the screen (x right, y up); away from the HUD's
  // buttons. A fraction, so the same play works on a phone-sized and a window-sized screen.
  engine::Vec2 home{0.5f, 0.365f};
  // How close to the screen's sides the finger may go before it is lifted and put down at home.
  float edgeMarginPixels = 60;
};

class AutoplayDriver {
 public:
  AutoplayDriver(engine::World& world, AutoplayOptions options);

  // Decides and applies the pointer for the coming frame. Call before every world frame.
  void BeforeFrame();

  // What the driver has done, for tests and reports.
  int Taps() const { return taps_; }
  int SpinsStarted() const { return spinsStarted_; }
  int ContinuesPressed() const { return continues_; }
  // Chips of the song when play began, and chips met so far (caught or missed).
  int TotalChips() const { return totalChips_; }
  int ChipsMet() const;
  // Every object has left the road.
  bool RoadCleared() const;

  // Ring angle in degrees (-180, 180]: 0 and +-90 put a red part in front, +-45 and 135 a blue one.
  static float RingYawDegrees(const CatcherController& catcher);

 private:
  void Tap();
  // The home position in pixels on the current screen.
  engine::Vec2 Home() const;
  void HoldStill(const CatcherController& catcher);
  // Moves the held finger to x, or puts it down at home when lifted, or lifts it near the screen's
  // sides (a finger cannot leave the screen); true when it moved.
  bool MoveHeldTo(float x);
  // Moves the held finger so the next drag step turns the ring by `degrees`.
  void Turn(const CatcherController& catcher, float degrees);
  void Swipe(int direction);
  void Align(const KoreoManager& koreo, const CatcherController& catcher);
  void HandleDeath();
  // Pauses and resumes once, when asked; true while it holds the frame's input.
  bool HandlePause();
  void PressContinueButton();
  void PressTutorialStep(const UI_Manager& hud);
  // -1 left, +1 right, 0 when no spin zone's field is in the catcher's volume.
  // The direction of a spin zone (-1 left, +1 right) whose body meets the catcher's volume, or
  // comes within `ahead` of it; 0 when none. `frontOnly` looks at the nearest road object alone.
  int SpinZoneInVolume(const KoreoManager& koreo, const CatcherController& catcher, float ahead = 0,
                       bool frontOnly = false) const;
  void ReadyForSwipe(const CatcherController& catcher);

  engine::World& world_;
  AutoplayOptions options_;
  engine::ScriptedInput input_;
  bool started_ = false;
  bool wasSpinning_ = false;
  int totalChips_ = 0;
  int taps_ = 0, spinsStarted_ = 0, continues_ = 0;
  int deadFrames_ = 0;
  int continueStep_ = 0;  // 0 idle, 1 pressed on the button, 2 clicked
  int pauseStep_ = 0;     // 0 not yet, 1 paused, 2 resumed
  int pausedFrames_ = 0;
};
