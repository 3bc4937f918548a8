// The browser build's backend: a WebGL2 context on the page's canvas, drawn by the same OpenGL
// renderer as the desktop (WebGL2 is OpenGL ES 3.0), the page's pointer, touch and keys, the
// page's Web Audio context, and frames paced by the browser's animation frames.
//
//   web::WebBackend backend(options);
//   if (!backend.Open(&error)) { print error; return 1; }
//   return backend.Run(world);   // until the game asks to quit (the page has no window to close)
//
// A frame waits for the browser's next animation frame (the call returns to the browser's event
// loop in between, so the page's events, audio blocks and storage callbacks run there), then:
// page events into the input -> the before-frame hook -> world.Frame(real dt) (which draws) ->
// the audio heartbeat. The browser shows the frame when the call yields again; it keeps at most
// one frame queued for the GPU of its own accord, so no fence is needed here. A hidden tab gets no
// animation frames: the game is paused and the music held until it comes back.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/gl/AdOverlay.h"
#include "platform/gl/InputCollector.h"
#include "platform/gl/ShowPredictor.h"
#include "platform/web/PageEvents.h"
#include "platform/web/WebAudio.h"

namespace desktop {
class GlRenderer;
}

namespace web {

struct WebOptions {
  const char* canvas = "#canvas";
  std::vector<std::string> assetRoots;
  bool audioEnabled = true;
  // Above 0: every animation frame advances the game by exactly this much and the mix follows it,
  // silent, as in headless runs, so a UI script does in the page exactly what it does headless.
  double fixedFrameSeconds = 0;
  // The frames' times come from SetFrameClock (a watched replay's recorded frames), kept up with
  // the wall clock, and the mix follows them, silent, as in headless runs: the run is the
  // recorded one, frame for frame.
  bool recordedFrames = false;
};

class WebBackend final : public platform::Backend {
 public:
  explicit WebBackend(WebOptions options = {});
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  const char* Name() const override { return "web"; }
  // Makes the WebGL2 context, the renderer, the event listeners and the audio connection.
  bool Open(std::string* error) override;
  void SetBeforeFrame(std::function<void()> beforeFrame) override { beforeFrame_ = std::move(beforeFrame); }
  int64_t RunUntil(engine::World& world, const std::function<bool()>& done, int64_t maxFrames) override;
  // RunUntil without a limit, then Detach; returns the exit code. RunUntil leaves the world as it
  // is, so a script's widgets or an autoplayed level's result can be read after it.
  int Run(engine::World& world);
  // Ends the world's run on this backend: its mixer, its drawing and its videos leave the page.
  void Detach(engine::World& world);

  // With `recordedFrames`: the time of each coming frame (nothing: 1/60 s).
  void SetFrameClock(std::function<std::optional<double>()> clock) { frameClock_ = std::move(clock); }
  // The page put the player's files into the song folder: runs at the start of the next frame.
  void SetSongsAdded(std::function<void()> songsAdded) { songsAdded_ = std::move(songsAdded); }
  // What the page's window.velmora.describe() answers (the widgets on screen, for tests).
  void SetDescribe(std::function<std::string()> describe) { describe_ = std::move(describe); }
  // Called by the page, between frames.
  void SongsAdded() { events_.State().songsAdded = true; }
  const char* Describe();

  int64_t Frames() const override { return frame_; }
  double Seconds() const override { return seconds_; }
  bool AudioAudible() const override { return audio_.Playing(); }
  bool Screenshot(const std::string& path, std::string* error) override;

 private:
  bool MakeRenderer(std::string* error);
  void Attach(engine::World& world);
  void Step(engine::World& world, double dt);
  void Draw(engine::World& world);
  void CheckGlErrors();
  void UpdateViewport();
  void FollowPageState(engine::World& world);
  // Fixed frame time: runs undrawn steps after the drawn one while the animation frame has time
  // left; true when `done` said so.
  bool CatchUp(engine::World& world, const std::function<bool()>& done, int64_t lastFrame, double frameStart);
  // Frames whose time is set rather than measured (a UI script, a watched replay).
  bool SteppedFrames() const { return options_.fixedFrameSeconds > 0 || options_.recordedFrames; }
  double NextStepSeconds();
  // Recorded frames: the run's time is past the wall clock's since its first frame (`now`, ms).
  bool AheadOfWallClock(double now) const;
  static constexpr double kCatchUpBudgetMs = 12;
  static constexpr int64_t kGlErrorCheckFrames = 600;
  static constexpr double kLeadSlewSeconds = 0.0005;
  double UpdateSteadyLead();

  WebOptions options_;
  int context_ = 0;
  std::unique_ptr<desktop::GlRenderer> renderer_;
  desktop::InputCollector input_;
  desktop::AdOverlay ad_;
  bool adWasActive_ = false;
  PageEvents events_;
  WebAudio audio_;
  desktop::ShowPredictor show_;
  std::function<void()> beforeFrame_;
  std::function<std::optional<double>()> frameClock_;
  std::function<void()> songsAdded_;
  std::function<std::string()> describe_;
  std::string described_;
  double wallStart_ = 0;  // performance.now() of the run's first frame, ms (recorded frames keep up with it)
  int drawableW_ = 0, drawableH_ = 0;
  bool paused_ = false;
  bool drawing_ = true;
  bool showStats_ = false;
  long glErrors_ = 0;
  int64_t drawnSinceRenderer_ = 0;  // frames drawn by the current renderer
  int64_t frame_ = 0;
  double seconds_ = 0;
  double lastFrameStart_ = 0;
  double frameTimeMs_ = 0;  // the current animation frame's time (performance.now() ms)
  double steadyLead_ = -1;  // the lead aimed with (UpdateSteadyLead); -1 before the first frame
};

}  // namespace web
