// What the game needs from whatever runs it: the headless backend (a deterministic clock, offline
// audio, scripted input, no window) and the desktop backend (an SDL2 window, real time, the audio
// device, mouse, touch and keys) both are one. The set-up code in app/ drives either through this.
//
// Each backend owns its frame's time source, audio sink and input source; a frame is always
//   the backend's own input -> the before-frame hook (a driver such as autoplay) -> the world's
//   frame of the time source's dt -> that frame's audio to the sink
// (the headless backend mixes the frame's audio just before the world's frame, so the music's
// position follows game time exactly).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;

  // "headless" or "desktop", for messages.
  virtual const char* Name() const = 0;

  // Makes what the backend shows the game with (window, GL context, audio device). On failure
  // says what failed and what to try.
  virtual bool Open(std::string* error) = 0;

  // Runs in every frame after the backend's own input has been read and before the world's frame:
  // a driver such as autoplay writes the input here.
  virtual void SetBeforeFrame(std::function<void()> beforeFrame) = 0;

  // Runs frames of `world` until `done` (checked after each frame, may be empty) returns true,
  // `maxFrames` have run (negative: no limit) or the world asks to quit. Returns the frames run.
  virtual int64_t RunUntil(engine::World& world, const std::function<bool()>& done, int64_t maxFrames) = 0;

  // The time source's account so far: frames run and the seconds of frame time they covered.
  virtual int64_t Frames() const = 0;
  virtual double Seconds() const = 0;

  // Whether the audio sink is a device someone hears (false: mixed offline or silenced).
  virtual bool AudioAudible() const = 0;

  // Writes the last drawn frame as a PNG; false (with the reason) where nothing is drawn.
  virtual bool Screenshot(const std::string& path, std::string* error) = 0;
};

}  // namespace platform
