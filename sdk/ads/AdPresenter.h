// How a rewarded video is put in front of the player. The desktop backend shows a full-screen
// overlay that the player can close; without a screen the video "plays" at once.
#pragma once

#include <functional>

namespace sdk {

class AdPresenter {
 public:
  using ClosedCallback = std::function<void(bool watchedToEnd)>;
  virtual ~AdPresenter() = default;
  // Shows the video for about durationSeconds; calls onClosed once, on the main thread, when it
  // ends (watchedToEnd true) or when the player closes it early (false).
  virtual void Show(float durationSeconds, ClosedCallback onClosed) = 0;
};

// Headless: nothing to look at, so the video is over as soon as it starts, watched to its end.
class ImmediateAdPresenter final : public AdPresenter {
 public:
  void Show(float /*durationSeconds*/, ClosedCallback onClosed) override { onClosed(true); }
};

}  // namespace sdk
