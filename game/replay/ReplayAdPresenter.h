// Rewarded videos in a replay. Recording, it stands in front of the backend's presenter and keeps
// the frame each video closed in; playing, it closes each video in its recorded frame, so the
// level is held by the video exactly as long as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "game/replay/Replay.h"
#include "sdk/ads/AdPresenter.h"

namespace engine {
class World;
}

class ReplayAdPresenter final : public sdk::AdPresenter {
 public:
  // Recording into `closes`, the videos shown by `inner` (null: closed at once, as headless).
  static ReplayAdPresenter Recording(engine::World& world, std::vector<ReplayVideo>& closes, sdk::AdPresenter* inner);
  // Playing `closes` back.
  static ReplayAdPresenter Playing(engine::World& world, const std::vector<ReplayVideo>& closes);

  // The backend's presenter, which a recording passes the videos on to.
  void SetInner(sdk::AdPresenter* inner) { inner_ = inner; }
  // The world's count of the run's first frame: closes are kept and given in the run's frames.
  void SetFrameBase(int64_t frame) { frameBase_ = frame; }

  void Show(float durationSeconds, ClosedCallback onClosed) override;
  // Playing: before every frame, closes the shown video when its frame has come.
  void BeforeFrame();

 private:
  ReplayAdPresenter(engine::World& world, std::vector<ReplayVideo>* recordInto, const std::vector<ReplayVideo>* play,
                    sdk::AdPresenter* inner)
      : world_(&world), recordInto_(recordInto), play_(play), inner_(inner) {}
  bool CloseIfDue();

  engine::World* world_;
  std::vector<ReplayVideo>* recordInto_;
  const std::vector<ReplayVideo>* play_;
  sdk::AdPresenter* inner_;
  size_t next_ = 0;
  int64_t frameBase_ = 0;
  ClosedCallback pending_;
};
