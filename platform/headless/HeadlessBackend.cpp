#include "platform/headless/HeadlessBackend.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

HeadlessBackend::HeadlessBackend(engine::World& world, HeadlessOptions options) : world_(world), options_(options) {
  world_.Service<engine::AudioMixer>().SetRendering(options_.renderAudio);
}

void HeadlessBackend::Step() {
  if (beforeFrame_) beforeFrame_();
  // Audio runs on real (unscaled) time, as a device would pull it; a frame's audio is rendered
  // before the frame so the music player reads the position the frame ends at.
  world_.Service<engine::AudioMixer>().AdvanceSeconds(options_.frameSeconds);
  world_.Frame(options_.frameSeconds);
  ++frames_;
  simulated_ += options_.frameSeconds;
}

int64_t HeadlessBackend::RunUntil(const std::function<bool()>& done, int64_t maxFrames) {
  int64_t run = 0;
  while (run < maxFrames && !world_.QuitRequested()) {
    Step();
    ++run;
    if (done && done()) break;
  }
  return run;
}
