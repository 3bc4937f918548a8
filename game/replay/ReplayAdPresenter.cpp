/*
 * Works in one of two modes, fixed by which list the factory passes: recording appends to
 * recordInto_, playing walks play_ with next_. Both count frames from frameBase_, so it must be
 * set before the first video.
 */
#include "game/replay/ReplayAdPresenter.h"

#include "engine/core/World.h"

ReplayAdPresenter ReplayAdPresenter::Recording(engine::World& world, std::vector<ReplayVideo>& closes,
                                               sdk::AdPresenter* inner) {
  return ReplayAdPresenter(world, &closes, nullptr, inner);
}

ReplayAdPresenter ReplayAdPresenter::Playing(engine::World& world, const std::vector<ReplayVideo>& closes) {
  return ReplayAdPresenter(world, nullptr, &closes, nullptr);
}

void ReplayAdPresenter::Show(float durationSeconds, ClosedCallback onClosed) {
  if (recordInto_) {
    auto kept = [this, onClosed = std::move(onClosed)](bool watchedToEnd) {
      // Kept before onClosed runs, so the list stays in closing order even if the callback shows
      // another video.
      recordInto_->push_back({world_->time().frameCount - frameBase_, watchedToEnd});
      onClosed(watchedToEnd);
    };
    if (inner_)
      inner_->Show(durationSeconds, std::move(kept));
    else
      kept(true);
    return;
  }
  pending_ = std::move(onClosed);
  CloseIfDue();  // a video that closed as it opened closes now, inside the same frame
}

void ReplayAdPresenter::BeforeFrame() {
  if (play_) CloseIfDue();
}

bool ReplayAdPresenter::CloseIfDue() {
  // An entry whose frame has already passed is due as well.
  if (!pending_ || next_ >= play_->size() || (*play_)[next_].frame > world_->time().frameCount - frameBase_) return false;
  // Emptied before the call, because the callback may call Show and set pending_ again.
  ClosedCallback closed = std::move(pending_);
  pending_ = nullptr;
  closed((*play_)[next_++].watchedToEnd);
  return true;
}
