// The desktop's rewarded video: a full-screen overlay with a countdown and a progress bar that
// covers the game for the video's length; the player may close it early (the close button or
// Escape). While it shows, the game gets no input, as a real ad covers the app. Timing is real
// time, so it ends even when the game's time scale is 0.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"
#include "sdk/ads/AdPresenter.h"

namespace desktop {

class UiRenderer;

class AdOverlay final : public sdk::AdPresenter {
 public:
  // Starts the video. A video still showing is closed first (as not watched to its end).
  void Show(float durationSeconds, ClosedCallback onClosed) override;

  bool Active() const { return active_; }
  // Advances by `realSeconds`; at the end of the video reports it watched.
  void Tick(double realSeconds);
  // A press at `point` (pixels, y up) on a screen of `screen` pixels; the close button closes.
  void Press(engine::Vec2 point, engine::Vec2 screen);
  // Escape: closes early.
  void Close();
  void Draw(UiRenderer& ui, int width, int height) const;

  static engine::ui::UiRect CloseButton(engine::Vec2 screen);
  double Remaining() const { return duration_ - elapsed_; }

 private:
  void Finish(bool watched);

  bool active_ = false;
  double duration_ = 0;
  double elapsed_ = 0;
  ClosedCallback onClosed_;
};

}  // namespace desktop
