/*
 * Builds a Replay while the level plays. Each BeforeFrame stores the time of the frame that has
 * just run and the input of the one about to run, so the two lists are filled one frame apart. The
 * music filter adds heard positions in between, whenever the level reads the clock.
 */
#include "game/replay/ReplayRecorder.h"

#include "engine/core/World.h"
#include "game/level/KoreoManager.h"
#include "music/MusicPlayer.h"
#include "game/replay/ChartHash.h"

namespace {
uint8_t KeysDown(const engine::Input& input) {
  uint8_t keys = 0;
  if (input.KeyDown(engine::Key::Escape)) keys |= kReplayEscape;
  if (input.KeyDown(engine::Key::P)) keys |= kReplayP;
  if (input.KeyDown(engine::Key::R)) keys |= kReplayR;
  return keys;
}
}  // namespace

ReplayRecorder::ReplayRecorder(engine::World& world, Replay settings)
    : world_(world), replay_(std::move(settings)), frameBase_(world.time().frameCount) {
  replay_.fixedStepRemainder = world.FixedStepRemainder();
}

int64_t ReplayRecorder::RunFrame() const { return world_.time().frameCount - frameBase_; }

// Equal times in a row share one entry: 0.016, 0.016, 0.02 becomes {2, 0.016}, {1, 0.02}. The
// comparison is exact, so playback gets the very same doubles.
void ReplayRecorder::KeepFrameTime(double seconds) {
  if (!replay_.frames.empty() && replay_.frames.back().seconds == seconds)
    ++replay_.frames.back().count;
  else
    replay_.frames.push_back({1, seconds});
}

void ReplayRecorder::TapMusicClock() {
  clock_.Follow([this]() -> music::MusicPlayer::HeardFilter {
    return [this](std::optional<double> live) {
      const int64_t frame = RunFrame();
      // Only the first read in a frame is stored; later reads in that frame get the same value,
      // because playback has one value per frame to give.
      if (frame != heardFrame_) {
        heardFrame_ = frame;
        heardLatched_ = live;
        replay_.heard.push_back({frame, live});
      }
      return heardLatched_;
    };
  });
}

void ReplayRecorder::BeforeFrame() {
  // On the first call the world's delta still belongs to a frame before the run, so it is left
  // out.
  TapMusicClock();
  // The frame that just ran: its time as the world took it (after the clamp of a long stall).
  if (!firstFrame_) KeepFrameTime(world_.time().unscaledDeltaSeconds);
  firstFrame_ = false;
  const KoreoManager* koreo = KoreoManager::instance.Get();
  const engine::Input& input = world_.input();
  if (!started_ && koreo && koreo->allObj > 0) {
    started_ = true;
    replay_.chartHash = ChartHash(*koreo);
    replay_.speed = koreo->speed;
    replay_.screenWidth = input.ScreenSize().x;
    replay_.screenHeight = input.ScreenSize().y;
  }
  ReplayInput now;
  now.frame = RunFrame();
  now.held = input.PointerHeld();
  now.x = input.PointerPosition().x;
  now.y = input.PointerPosition().y;
  now.keys = KeysDown(input);
  const bool same = last_ && last_->held == now.held && last_->x == now.x && last_->y == now.y;
  // A frame with a key down is kept even if the pointer is unchanged, since the player does not
  // carry keys over. A pointer pressed at frame 4 and held still, with Escape at frame 7, gives
  // entries for 4 and 7 only.
  if (same && now.keys == 0) return;
  replay_.inputs.push_back(now);
  last_ = now;
}
