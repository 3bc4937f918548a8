#include "platform/headless/HeadlessBackend.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

void HeadlessBackend::Step(engine::World& world) {
  if (beforeFrame_) beforeFrame_();
  const double seconds = (frameClock_ ? frameClock_() : std::nullopt).value_or(options_.frameSeconds);
  // Audio runs on real (unscaled) time, as a device would pull it; a frame's audio is rendered
  // before the frame so the music player reads the position the frame ends at.
  auto& mixer = world.Service<engine::AudioMixer>();
  mixer.SetRendering(options_.renderAudio);
  mixer.AdvanceSeconds(seconds);
  world.Frame(seconds);
  ++frames_;
  simulated_ += seconds;
}

int64_t HeadlessBackend::RunUntil(engine::World& world, const std::function<bool()>& done, int64_t maxFrames) {
  int64_t run = 0;
  while ((maxFrames < 0 || run < maxFrames) && !world.QuitRequested()) {
    Step(world);
    ++run;
    if (done && done()) break;
  }
  return run;
}

bool HeadlessBackend::Screenshot(const std::string& path, std::string* error) {
  if (error) *error = "the headless backend draws nothing, so there is no picture for " + path;
  return false;
}
