// The playable build's backend: an SDL2 window with an OpenGL context, the frame loop that feeds
// the world real time and real input, draws it, keeps the audio device fed and paces frames.
//
//   desktop::DesktopBackend backend(options);
//   if (!backend.Open(&error)) { print error; return 1; }
//   return backend.Run(world);   // until the window closes or the game asks to quit
//
// One frame of Run: poll window events into the input -> world.Frame(real dt) (which draws through
// the render callback: scene, UI, overlays) -> top up the audio queue -> screenshot when asked ->
// swap -> sleep to the pacing target (vsync is often absent).
#pragma once

#include <functional>

#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/gl/AdOverlay.h"
#include "platform/desktop/AudioOutput.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/FramePacer.h"
#include "platform/gl/FrameFences.h"
#include "platform/gl/InputCollector.h"
#include "platform/gl/ShowPredictor.h"
#include "platform/desktop/StartupPicture.h"
#include "platform/gl/StbCodecs.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class World;
}

namespace desktop {

class GlRenderer;

// Average times over the frames run so far, in milliseconds.
struct FrameTimes {
  long frames = 0;
  double frameWork = 0;  // events + world frame (update and draw) + audio + swap, without the pacing sleep
  double draw = 0;       // the render callback: scene and UI
  double interval = 0;   // start to start, the pacing sleep included
  double gpuWait = 0;    // of frameWork: waiting for the GPU to finish the frame before last
  double drawCalls = 0;  // GL draw calls per drawn frame, on average
  int maxDrawCalls = 0;  // and in the busiest frame
};

class DesktopBackend final : public platform::Backend {
 public:
  explicit DesktopBackend(DesktopOptions options = {});
  ~DesktopBackend() override;
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  const char* Name() const override { return "desktop"; }
  // Makes the window, the GL context (3.3 core, else ES 3.0), the renderer and the audio device
  // (falling back to the silent 'dummy' driver). On failure says what failed and what to try.
  bool Open(std::string* error) override;
  bool IsOpen() const { return window_ != nullptr; }
  // After a failed Open: SDL found no video device to show a window on (no display at all), as
  // opposed to a display that could not give the window or context asked for.
  bool DisplayMissing() const { return displayMissing_; }

  // Runs paced frames of real time until `done`, `maxFrames`, the window is closed, Escape is
  // pressed in the menu scene, the game asks to quit (World::RequestQuit) or --frames /
  // --screenshot are done; then calls world.Quit() and detaches.
  int64_t RunUntil(engine::World& world, const std::function<bool()>& done, int64_t maxFrames) override;
  // RunUntil without a limit; returns the process exit code.
  int Run(engine::World& world);

  int64_t Frames() const override { return frame_; }
  double Seconds() const override { return seconds_; }
  bool AudioAudible() const override;
  bool Screenshot(const std::string& path, std::string* error) override;

  // --- Pieces of Run, for tests and tools ---
  // Makes the world draw through this backend (sets its render callback) and show its rewarded
  // videos here (the world's ad network presents through AdPresenter()). Run attaches itself and
  // detaches both when it ends.
  void Attach(engine::World& world);
  // One frame of `dt` seconds: events, input, world frame, audio, screenshot, swap. False once
  // the world has been asked to quit.
  bool Step(engine::World& world, double dt);
  // The last drawn frame as it is in the back buffer (call between the world's frame and the
  // swap, e.g. from a render callback, or with swapping off).
  void ReadFrame(RgbaImage& out) const;
  // Runs in every frame after the window's input has been read and before the world's frame:
  // a driver such as autoplay writes the input here.
  void SetBeforeFrame(std::function<void()> beforeFrame) override { beforeFrame_ = std::move(beforeFrame); }
  // Extra lines for the F3 overlay, asked for at every drawn overlay (the game's timing figures).
  void SetOverlayLines(std::function<std::string()> lines) { overlayLines_ = std::move(lines); }
  // Keeps the frame in the back buffer after Step (no swap), so ReadFrame sees it.
  void SetSwapEnabled(bool enabled) { swapEnabled_ = enabled; }

  int DrawableWidth() const { return drawableW_; }
  int DrawableHeight() const { return drawableH_; }
  bool IsEs() const { return es_; }
  const std::string& GlVersion() const { return glVersion_; }
  const AudioOutput& Audio() const { return audio_; }
  FrameTimes Times() const;
  // Shows rewarded videos over the game (Attach hands it to the world's ad network).
  sdk::AdPresenter& AdPresenter() { return ad_; }
  const AdOverlay& Ad() const { return ad_; }
  // GL errors seen while drawing (a correct renderer sees none).
  long GlErrors() const { return glErrors_; }
  // Draws `picture` at once and shows it: the window's first frame, before anything is loaded.
  void ShowStartupPicture(const StartupPicture& picture);
  // Frames not drawn because their picture was the one on screen already.
  long SkippedFrames() const { return skippedFrames_; }

 private:
  bool CreateWindowAndContext(std::string* error);
  void PollEvents(engine::World& world);
  void HandleEvent(const SDL_Event& event, engine::World& world);
  void HandleAdEvent(const SDL_Event& event);
  void Draw(engine::World& world);
  void DrawStats();
  void UpdateViewport();
  void ScreenshotAskedFor(long frame);
  void KeepWindowSize() const;
  void LogSinceLaunch(const char* what) const;
  // Seconds between an event's timestamp and the start of the frame that reads it.
  double EventAge(uint32_t timestamp) const;

  DesktopOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoUp_ = false;
  bool displayMissing_ = false;
  bool es_ = false;
  int samples_ = 0;  // multisampling of the window made
  std::string glVersion_;
  int drawableW_ = 0, drawableH_ = 0;
  std::unique_ptr<GlRenderer> renderer_;
  InputCollector input_;
  AdOverlay ad_;
  bool adWasActive_ = false;
  AudioOutput audio_;
  FramePacer pacer_;
  ShowPredictor show_;
  double stepStart_ = 0;
  FrameFences fences_{1};
  std::function<std::string()> overlayLines_;
  bool swapEnabled_ = true;
  bool screenshotFailed_ = false;
  std::function<void()> beforeFrame_;
  bool showStats_ = false;
  bool focused_ = true;
  long frame_ = 0;
  double seconds_ = 0;
  long glErrors_ = 0;

  // Timing, in seconds.
  double workTotal_ = 0, drawTotal_ = 0, intervalTotal_ = 0;
  long intervals_ = 0;
  double lastDraw_ = 0, lastWork_ = 0, gpuWaitTotal_ = 0, lastGpuWait_ = 0;
  long drawnFrames_ = 0, drawCallsTotal_ = 0;
  int lastDrawCalls_ = 0, maxDrawCalls_ = 0;

  // A frame whose picture would be the one on screen already is neither drawn nor swapped.
  uint64_t drawnSignature_ = 0;
  bool skippedDraw_ = false;
  bool redraw_ = true;  // the window was uncovered or resized: draw whatever the picture
  long skippedFrames_ = 0;
};

}  // namespace desktop
