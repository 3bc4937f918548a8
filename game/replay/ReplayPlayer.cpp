/*
 * Replays a recorded run by feeding the world its pointer, keys, frame times and heard music
 * positions. All of them are looked up by the frame count since construction, so BeforeFrame has
 * to run once ahead of each frame. Each list is read by an index that only moves forward.
 */
#include "game/replay/ReplayPlayer.h"

#include <cmath>

#include "engine/core/World.h"
#include "game/level/KoreoManager.h"
#include "music/MusicPlayer.h"
#include "game/replay/ChartHash.h"

ReplayPlayer::ReplayPlayer(engine::World& world, Replay replay)
    : world_(world), replay_(std::move(replay)), frameBase_(world.time().frameCount) {
  // The world takes over the fixed-step time left over when recording began, so equal frame times
  // bring the fixed steps in the same frames.
  world.SetFixedStepRemainder(replay_.fixedStepRemainder);
}

// Waits until the level exists and has objects, then compares once. The speed may differ by a
// millionth of the recorded one: at 10, a gap of 0.000005 passes and 0.00002 is refused.
void ReplayPlayer::CheckLevel() {
  const KoreoManager* koreo = KoreoManager::instance.Get();
  if (checked_ || !koreo || koreo->allObj == 0) return;
  checked_ = true;
  const std::string hash = ChartHash(*koreo);
  if (hash != replay_.chartHash) {
    refusal_ = "the replay was recorded on another version of \"" + replay_.title + "\"'s chart (" +
               replay_.chartHash + "; this one is " + hash + ")";
  } else if (std::fabs(koreo->speed - replay_.speed) > 1e-6 * replay_.speed) {
    refusal_ = "the replay was recorded at road speed " + std::to_string(replay_.speed) + "; this level's is " +
               std::to_string(koreo->speed);
  }
  if (refusal_) world_.RequestQuit();
}

void ReplayPlayer::TapMusicClock() {
  clock_.Follow([this]() -> music::MusicPlayer::HeardFilter {
    return [this](std::optional<double> live) {
      const int64_t frame = world_.time().frameCount - frameBase_;
      while (nextHeard_ < replay_.heard.size() && replay_.heard[nextHeard_].frame < frame) ++nextHeard_;
      // A frame the run did not read the clock in means the watched run went its own way: live.
      if (nextHeard_ < replay_.heard.size() && replay_.heard[nextHeard_].frame == frame)
        return replay_.heard[nextHeard_].sample;
      return live;
    };
  });
}

void ReplayPlayer::BeforeFrame() {
  TapMusicClock();
  CheckLevel();
  engine::Input& input = world_.input();
  // The positions are the recorded screen's pixels: the ring turns by pixels and buttons are hit by them.
  input.SetScreenSize({replay_.screenWidth, replay_.screenHeight});
  if (refusal_) {
    input.SetPointer(false, {current_.x, current_.y});
    return;
  }
  const int64_t frame = world_.time().frameCount - frameBase_;
  uint8_t keys = 0;
  // Takes every change that is due and keeps the newest. With entries at frames 3 and 7, frame 5
  // takes none and repeats the pointer of frame 3.
  while (next_ < replay_.inputs.size() && replay_.inputs[next_].frame <= frame) {
    current_ = replay_.inputs[next_++];
    // Keys count only in the very frame they were recorded in, while the pointer state lasts until
    // the next entry.
    keys = current_.frame == frame ? current_.keys : 0;
  }
  input.SetPointer(current_.held, {current_.x, current_.y});
  if (keys & kReplayEscape) input.PressKey(engine::Key::Escape);
  if (keys & kReplayP) input.PressKey(engine::Key::P);
  if (keys & kReplayR) input.PressKey(engine::Key::R);
}

std::optional<double> ReplayPlayer::NextFrameSeconds() {
  if (replay_.frames.empty()) return std::nullopt;
  // Moves on when the current run of equal times is used up. Runs of {2, a} and {1, b} give a, a,
  // b, and then b for each later call, as the last run is never left.
  while (frameRun_ + 1 < replay_.frames.size() && frameInRun_ >= replay_.frames[frameRun_].count) {
    ++frameRun_;
    frameInRun_ = 0;
  }
  ++frameInRun_;
  return replay_.frames[frameRun_].seconds;
}
