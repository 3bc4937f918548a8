// Puts a heard-position filter on the level's music player, again on each new level's player, and
// takes it off when it goes: how a replay keeps, or gives back, the music clock the road follows.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "music/MusicPlayer.h"

class MusicClockTap {
 public:
  MusicClockTap() = default;
  ~MusicClockTap();
  MusicClockTap(const MusicClockTap&) = delete;
  MusicClockTap& operator=(const MusicClockTap&) = delete;

  // Before every frame: a level's player not yet tapped gets `makeFilter()`.
  void Follow(const std::function<music::MusicPlayer::HeardFilter()>& makeFilter);

 private:
  engine::Ref<music::MusicPlayer> tapped_;
};
