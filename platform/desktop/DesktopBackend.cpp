/*
 * Runs a game world in an SDL window: Open sets up video, a GL context, the renderer and audio,
 * and RunUntil then repeats Step until something asks it to stop. Step turns SDL events into
 * input, runs the world's frame, which comes back into Draw through the render callback, then
 * feeds audio and swaps. Draw and Step share skippedDraw_, so a picture that has not changed is
 * neither drawn nor swapped. While a video overlay is active it takes the pointer and keys away
 * from the game. Open must succeed before Attach, Step or Run.
 */
#include "platform/desktop/DesktopBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/audio/AudioDeviceStatus.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/FrameShown.h"
#include "engine/storage/Resources.h"
#include "platform/gl/DriverLeakScope.h"
#include "platform/desktop/FrameSignature.h"
#include "platform/desktop/MultisampleChoice.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/Screenshot.h"
#include "platform/desktop/WindowPlacement.h"
#include "sdk/ads/AdNetwork.h"

namespace desktop {

namespace {

// The counter has no meaningful zero, so only differences between two calls are of use. It is a
// different clock from the steady_clock used for the launch time and for FrameShown.
double NowSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The wheel's turn in notches, with the fractions a touchpad or a free-spinning wheel reports.
// The direction is left as the system gives it, so a player's "natural scrolling" setting holds.
engine::Vec2 WheelNotches(const SDL_MouseWheelEvent& wheel) {
#if SDL_VERSION_ATLEAST(2, 0, 18)
  // The precise fields exist only from SDL 2.0.18 on; older headers would not compile this line.
  return {wheel.preciseX, wheel.preciseY};
#else
  // Older SDL reports whole notches only, so smaller turns arrive here once SDL has added them up
  // to one.
  return {static_cast<float>(wheel.x), static_cast<float>(wheel.y)};
#endif
}

// Leaves `out` untouched when it returns false. Callers pass an uninitialised key, so they must
// test the result before reading it.
bool MapKey(SDL_Keycode key, engine::Key& out) {
  switch (key) {
    case SDLK_a: out = engine::Key::A; return true;
    case SDLK_r: out = engine::Key::R; return true;
    case SDLK_p: out = engine::Key::P; return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: out = engine::Key::Escape; return true;  // a phone's back button
    case SDLK_SPACE: out = engine::Key::Space; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = engine::Key::Enter; return true;
    case SDLK_LEFT: out = engine::Key::Left; return true;
    case SDLK_RIGHT: out = engine::Key::Right; return true;
    case SDLK_UP: out = engine::Key::Up; return true;
    case SDLK_DOWN: out = engine::Key::Down; return true;
    case SDLK_F1: out = engine::Key::F1; return true;
    case SDLK_BACKSPACE: out = engine::Key::Backspace; return true;
    default: return false;
  }
}

}  // namespace

// Members are initialised in the order they are declared, so options_ has to stay declared ahead
// of audio_ and pacer_, which read it here. The pacer gets a frame period in seconds: a maxFps of
// 50 gives 0.02, and 0 stays 0 instead of dividing by zero.
DesktopBackend::DesktopBackend(DesktopOptions options)
    : options_(std::move(options)), audio_(options_.audio), pacer_(options_.maxFps > 0 ? 1.0 / options_.maxFps : 0),
      showStats_(options_.showStats) {}

// Tears down in reverse order of Open and copes with an Open that stopped halfway, since each SDL
// step is guarded by the member that its set-up filled in.
DesktopBackend::~DesktopBackend() {
  // GL objects go while their context is still current.
  if (context_) fences_.Release();
  renderer_.reset();
  audio_.Close();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Tries a list of API and multisampling pairs until one yields both a window and a context, then
// records the pair in es_ and samples_. On failure window_ and context_ are null again and `error`
// lists what each attempt said.
bool DesktopBackend::CreateWindowAndContext(std::string* error) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Shown once it is known to be kept: a window made again without multisampling does not flash.
  flags |= SDL_WINDOW_HIDDEN;

  struct Attempt {
    bool es;
    int samples;
  };
  // The preferred API with multisampling, then without, then the other API the same way.
  std::vector<Attempt> attempts;
  // With preferEs off and 4 samples to start from, the list is GL 4x, GL plain, ES 4x, ES plain.
  // Multisampling is thus given up before the preferred API is.
  for (bool es : {options_.preferEs, !options_.preferEs}) {
    if (const int samples = FirstMsaaSamples(options_.msaaSamples); samples > 0) attempts.push_back({es, samples});
    attempts.push_back({es, 0});
  }
  // The remembered size unless one was asked for, made to fit the screen the window opens on.
  WindowSize size{options_.width, options_.height};
  // A size the player gave outranks the remembered one. Without a readable size file the default
  // from the options stands.
  if (!options_.sizeGiven && !options_.sizeFile.empty())
    if (auto kept = ReadRememberedSize(options_.sizeFile)) size = *kept;
  SDL_Rect usable{};
  // A hidden window keeps the exact size asked for, as it need not fit on a screen. If the bounds
  // cannot be read, the size is also left alone.
  if (!options_.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0) size = FitWithin(size, {usable.w, usable.h});
  std::string failures;
  for (const Attempt& attempt : attempts) {
    // Attributes are global to SDL and are read when the window and context are created, so they
    // are reset for each attempt and set before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attempt.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attempt.samples);
    DriverLeakScope driverAllocations;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, flags);
    if (window_) {
      context_ = SDL_GL_CreateContext(window_);
      if (context_) {
        es_ = attempt.es;
        samples_ = attempt.samples;
        return true;
      }
      // The window was made for this attempt's attributes, so it cannot serve the next one and is
      // destroyed with it.
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
    failures += std::string(failures.empty() ? "" : "; ") + (attempt.es ? "ES 3.0" : "GL 3.3 core") +
                (attempt.samples ? " with " + std::to_string(attempt.samples) + "x MSAA" : "") + ": " + SDL_GetError();
  }
  if (error)
    *error = "could not create an OpenGL window (" + failures +
             "). Without a display, run with SDL_VIDEODRIVER=offscreen or under xvfb-run";
  return false;
}

// Builds everything in dependency order: video, window, context, a first plain frame, renderer,
// audio. A failure returns at once and leaves what was already made to the destructor.
bool DesktopBackend::Open(std::string* error) {
  if (window_) return true;
  // Touches reach the game as touches; the mouse copies SDL makes of them are ignored below, and
  // the mouse makes no touches of its own.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Trying a display that does not answer leaves allocations in the window system's libraries.
  const bool videoFailed = [] {
    DriverLeakScope driverAllocations;
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0;
  }();
  if (videoFailed) {
    displayMissing_ = true;
    if (error)
      *error = std::string("could not start SDL video: ") + SDL_GetError() +
               ". Without a display, run with SDL_VIDEODRIVER=offscreen or under xvfb-run";
    return false;
  }
  // Set before the driver check below, so that the destructor shuts SDL down even when Open
  // refuses the driver it was given.
  videoUp_ = true;
  // With a display named but out of reach, SDL quietly takes its offscreen driver: a window
  // nobody sees. Only a driver asked for by name (tests, screenshots) may be one without a screen.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
    displayMissing_ = true;
    if (error) *error = "SDL reached no screen and offered only its '" + driver + "' video driver";
    return false;
  }
  if (!CreateWindowAndContext(error)) return false;
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  // The renderer's name can only be asked for once a context is current, which is why this choice
  // comes after the window is made and not before.
  if (const char* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
      ShouldDropMsaa(options_.msaaSamples, samples_, gpu ? gpu : "")) {
    // A window's pixel format is fixed when it is made, so a window without samples replaces it
    // before anything is drawn; --msaa keeps the player's choice on any renderer.
    engine::Log::Info(std::string("Desktop: ") + gpu + " draws on the CPU; multisampling off (--msaa N turns it on)");
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    // CreateWindowAndContext reads this option again to build its list, so it has to be cleared
    // before the second call.
    options_.msaaSamples = 0;
    if (!CreateWindowAndContext(error)) return false;
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  }
  if (!options_.hidden) SDL_ShowWindow(window_);
  // A non-zero result means the interval was refused. That is not fatal, because RunUntil sleeps
  // between frames through the pacer anyway.
  if (SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0) != 0 && options_.vsync)
    engine::Log::Info("Desktop: vsync is not available; frames are paced to " +
                      std::to_string(static_cast<int>(options_.maxFps + 0.5)) + " fps");
  // The window is not left black while the renderer compiles its shaders and bakes its fonts.
  glClearColor(options_.firstClear.r, options_.firstClear.g, options_.firstClear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (!options_.hidden) SDL_GL_SwapWindow(window_);
  LogSinceLaunch("first frame (a plain one) shown");
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  glVersion_ = std::string(version ? version : "?") + " | " + (gpu ? gpu : "?");
  engine::Log::Info(std::string("Desktop: ") + SDL_GetCurrentVideoDriver() + " video, OpenGL " + glVersion_);

  RendererOptions ro;
  ro.es = es_;
  ro.assetRoots = options_.assetRoots;
  ro.ui.fontPath = options_.fontPath;
  ro.ui.boldFontPath = options_.boldFontPath;
  renderer_ = std::make_unique<GlRenderer>();
  std::string rendererError;
  if (!renderer_->Init(ro, &rendererError)) {
    if (error) *error = "could not set up drawing: " + rendererError;
    renderer_.reset();
    return false;
  }
  // Gives the drawable size and the input scale their first values, so they are valid before the
  // first Step.
  UpdateViewport();
  // Comes last and has no say in the result: Open succeeds whatever happens to the sound.
  if (options_.audioEnabled) audio_.Open();
  return true;
}

// Window units and pixels differ on high-DPI screens: a 1280x720 window may have a 2560x1440
// drawable. Mouse events come in window units while drawing is in pixels, so the collector is told
// both sizes. Step repeats this every frame, which is how a resize is picked up.
void DesktopBackend::UpdateViewport() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
  input_.SetViewport({static_cast<float>(ww), static_cast<float>(wh)},
                     {static_cast<float>(drawableW_), static_cast<float>(drawableH_)});
}

void DesktopBackend::Attach(engine::World& world) {
  if (!renderer_) {
    engine::Log::Error("Desktop: Attach called before a successful Open; the world will not be drawn");
    return;
  }
  // Without folders of its own the backend looks where the world's resources are.
  if (options_.assetRoots.empty()) renderer_->UseWorldAssetRoots(world);
  // The callback holds a bare `this`, and the presenter below is a pointer to a member. The
  // backend must therefore outlive the world's use of them, or both must be cleared as RunUntil
  // does at its end.
  world.SetRenderCallback([this](engine::World& w) { Draw(w); });
  // Rewarded videos show over the game in this window.
  world.Service<sdk::AdNetwork>().SetPresenter(&ad_);
}

// Called by the world in the middle of Step. It either draws the whole picture or sets
// skippedDraw_, which tells Step to leave out the swap as well.
void DesktopBackend::Draw(engine::World& world) {
  const double start = NowSeconds();
  const SceneStats& lastScene = renderer_->Scene();
  // The counts passed in are those of the last frame really drawn, since renderer_->Draw has not
  // run yet for this one.
  const uint64_t signature =
      FrameSignature(world, drawableW_, drawableH_, lastScene.meshes + lastScene.sprites + lastScene.particles > 0);
  // Step raises frame_ only after the world's frame, so the frame being drawn is frame_ + 1. For
  // screenshotFrame 1 this holds while frame_ is still 0, and the picture is drawn afresh for the
  // file.
  const bool screenshot = !options_.screenshotPath.empty() && frame_ + 1 == options_.screenshotFrame;
  // A signature of 0 never counts as unchanged. The video and the statistics change without the
  // world changing, so either of them forces a draw.
  const bool same = signature != 0 && signature == drawnSignature_ && !redraw_ && !ad_.Active() && !showStats_ && !screenshot;
  drawnSignature_ = signature;
  redraw_ = false;
  // With swapping off the caller reads the back buffer after Step, so the frame is drawn even if
  // it looks the same.
  skippedDraw_ = same && swapEnabled_;
  if (skippedDraw_) {
    ++skippedFrames_;
    lastDraw_ = NowSeconds() - start;
    return;
  }
  renderer_->Draw(world, drawableW_, drawableH_);
  if (ad_.Active()) {
    UiRenderer& ui = renderer_->Ui();
    ui.Begin(drawableW_, drawableH_, renderer_->Batch(), renderer_->QuadProgram(), renderer_->Textures());
    ad_.Draw(ui, drawableW_, drawableH_);
    ui.End();
  }
  if (showStats_) DrawStats();
  // Totals grow only for frames really drawn; Times divides them by drawnFrames_, so skipped
  // frames do not pull the average down.
  lastDrawCalls_ = renderer_->DrawCalls();
  drawCallsTotal_ += lastDrawCalls_;
  maxDrawCalls_ = std::max(maxDrawCalls_, lastDrawCalls_);
  ++drawnFrames_;
  // A GL error is a fault in the drawing code: report the first of them, not one per frame.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    if (++glErrors_ == 1) engine::Log::Warning("Desktop: GL error " + std::to_string(e) + " while drawing a frame");
  lastDraw_ = NowSeconds() - start;
}

// Shows figures of the frame before: lastWork_, lastDraw_ and lastDrawCalls_ are updated only
// after this has been drawn.
void DesktopBackend::DrawStats() {
  const FrameTimes t = Times();
  const SceneStats& s = renderer_->Scene();
  char text[512];
  int used = std::snprintf(text, sizeof(text),
                           "%.1f fps  frame %.2f ms (gpu wait %.2f)  draw %.2f ms\nmeshes %d  sprites %d  particles %d  ui %d  draw calls %d",
                           t.interval > 0 ? 1000.0 / t.interval : 0.0, lastWork_ * 1000, lastGpuWait_ * 1000,
                           lastDraw_ * 1000, s.meshes, s.sprites, s.particles, renderer_->UiItems(), lastDrawCalls_);
  // snprintf returns the length it wanted, which may exceed the buffer. Audio figures are added
  // only if the first part fitted, or `text + used` would point past the end.
  if (audio_.DeviceThread() && used > 0 && used < static_cast<int>(sizeof(text))) {
    const AudioOutputStats a = audio_.Stats();
    used += std::snprintf(text + used, sizeof(text) - static_cast<size_t>(used),
                          "\naudio buffered %.1f ms (latency %.1f %s)  underruns %ld  stalls %ld%s  shown %.1f ms from expected",
                          a.bufferedSeconds * 1000, a.latencySeconds * 1000, a.measured ? "read" : "assumed",
                          a.underflows, a.stalls, a.holding ? "  HOLDING" : "", show_.LastError() * 1000);
  }
  std::string all = text;
  if (overlayLines_) {
    all += '\n';
    all += overlayLines_();
  }
  const int lines = 1 + static_cast<int>(std::count(all.begin(), all.end(), '\n'));
  UiRenderer& ui = renderer_->Ui();
  ui.Begin(drawableW_, drawableH_, renderer_->Batch(), renderer_->QuadProgram(), renderer_->Textures());
  // Each line gets 20 pixels plus 4 of margin: three lines make 64, so on a 720 pixel high
  // drawable the box runs from y 656 to 720.
  const float h = 4 + 20.0f * static_cast<float>(lines);
  const engine::ui::UiRect box{{0, static_cast<float>(drawableH_) - h}, {static_cast<float>(drawableW_), static_cast<float>(drawableH_)}};
  ui.FillRect(box, {0, 0, 0, 0.6f});
  ui.DrawText(all, {{box.min.x + 6, box.min.y}, {box.max.x - 6, box.max.y - 2}}, 15, engine::ui::TextAlignment::UpperLeft,
              {1, 1, 0.6f, 1}, false, false);
  ui.End();
}

// Takes the place of HandleEvent's switch while a video is up. Only presses and the Escape or back
// key act; releases, motion, wheel and text are dropped and do not reach the game.
void DesktopBackend::HandleAdEvent(const SDL_Event& e) {
  const engine::Vec2 screen{static_cast<float>(drawableW_), static_cast<float>(drawableH_)};
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        ad_.Press(input_.WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), screen);
      break;
    case SDL_FINGERDOWN:
      ad_.Press(input_.NormalizedToPixels(e.tfinger.x, e.tfinger.y), screen);
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) ad_.Close();
      break;
    default:
      break;
  }
}

// Routes one SDL event to the video, the world or the input collector. The collector only gathers
// here; the world sees the result when Step calls ApplyTo.
void DesktopBackend::HandleEvent(const SDL_Event& e, engine::World& world) {
  // The video covers the game: pointer and keys go to it (window events still reach the game).
  if (ad_.Active() && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) {
    HandleAdEvent(e);
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      world.RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) redraw_ = true;
      // focused_ makes pause and resume act only on a real change, so the first focus gain or a
      // repeated event does nothing.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused_) {
        focused_ = false;
        // The release of a held button or key may go to another window, so whatever is down is
        // cancelled before the pause.
        input_.CancelAll();
        world.SetApplicationPaused(true);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused_) {
        focused_ = true;
        world.SetApplicationPaused(false);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) input_.MouseMoved(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        input_.MouseButton(e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                           EventAge(e.button.timestamp));
      break;
    case SDL_FINGERDOWN:
      input_.FingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y, EventAge(e.tfinger.timestamp));
      break;
    case SDL_FINGERMOTION:
      input_.FingerMoved(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
      break;
    case SDL_FINGERUP:
      input_.FingerUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) input_.MouseWheel(WheelNotches(e.wheel));
      break;
    case SDL_TEXTINPUT:
      input_.TextTyped(e.text.text);
      break;
    case SDL_KEYUP: {
      engine::Key key;
      if (MapKey(e.key.keysym.sym, key)) input_.KeyReleased(key);
      break;
    }
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;  // a held key's repeats are not presses (the collector also drops them)
      // Handled before MapKey, which has no F3, so neither its press nor its release reaches the
      // game.
      if (e.key.keysym.sym == SDLK_F3) {
        showStats_ = !showStats_;
        break;
      }
      engine::Key key;
      if (!MapKey(e.key.keysym.sym, key)) break;
      // Escape is the game's: in the menu it closes the top panel or asks before quitting.
      input_.KeyPressed(key, EventAge(e.key.timestamp));
      break;
    }
    default:
      break;
  }
}

// Example of the wrap: a stamp of 4294967290 read at tick 4 gives 10 ms, not a huge number.
double DesktopBackend::EventAge(uint32_t timestamp) const {
  // SDL stamps events in whole milliseconds of its tick counter; unsigned arithmetic survives the wrap.
  const uint32_t sinceEvent = SDL_GetTicks() - timestamp;
  // Takes off the time already spent in this step, so the age counts from the frame's start. An
  // event read 12 ms after its stamp, 2 ms into the step, is 10 ms old. One stamped after the step
  // began comes out negative.
  return static_cast<double>(sinceEvent) * 1e-3 - (NowSeconds() - stepStart_);
}

void DesktopBackend::PollEvents(engine::World& world) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, world);
}

// The order matters: events before input is applied, input before the world's frame, the
// screenshot before the swap, and the timing of the shown picture right after it.
bool DesktopBackend::Step(engine::World& world, double dt) {
  const double start = NowSeconds();
  stepStart_ = start;
  // Everything this frame reads of the heard sound is for the moment its picture should be shown.
  const double lead = show_.Lead();
  audio_.AimAt(lead);
  PollEvents(world);
  UpdateViewport();
  ad_.Tick(dt);
  // A video that opened during the last frame takes the pointer away from the game.
  if (ad_.Active() && !adWasActive_) input_.CancelAll();
  // Kept from frame to frame so that input is cancelled once, when a video opens, and not in every
  // frame it plays.
  adWasActive_ = ad_.Active();
  input_.ApplyTo(world.input(), lead);
  // A driver (autoplay) may take the input over after the player's own has been read.
  if (beforeFrame_) beforeFrame_();
  world.Frame(dt);
  seconds_ += dt;
  if (options_.audioEnabled) {
    audio_.Pump(world.Service<engine::AudioMixer>(), dt);
    auto& status = world.Service<engine::AudioDeviceStatus>();
    status.state = audio_.State();
    status.underruns = audio_.Stats().underflows;
  }
  ++frame_;
  // Must come before the swap, after which the back buffer's contents are undefined.
  if (!options_.screenshotPath.empty() && frame_ == options_.screenshotFrame) {
    ScreenshotAskedFor(frame_);
    // The picture was the point of the run, unless more frames were asked for.
    if (options_.maxFrames <= frame_) world.RequestQuit();
  }
  const bool swap = swapEnabled_ && !skippedDraw_;
  // Cleared after use, so a world frame that does not call Draw cannot inherit the last one's
  // skip.
  skippedDraw_ = false;
  if (swap) SDL_GL_SwapWindow(window_);
  const double shown = NowSeconds();
  // Tells the predictor how its lead turned out, which feeds the "shown vs expected" figures that
  // RunUntil logs.
  show_.Shown(start, lead, shown);
  auto& shownFrame = world.Service<engine::FrameShown>();
  shownFrame.frame = world.time().frameCount - 1;
  // Positive means late: started at 10.000 with a lead of 0.016 and shown at 10.018 gives 0.002. A
  // negative value means the picture came early.
  shownFrame.lateSeconds = shown - (start + lead);
  // Given on steady_clock, because the counter behind NowSeconds is private to this code and has
  // another zero.
  shownFrame.shownSteadySeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // Without a swap there is no new frame to wait for, and lastGpuWait_ keeps its earlier value.
  if (swap) {
    lastGpuWait_ = fences_.AfterSwap();
    gpuWaitTotal_ += lastGpuWait_;
  }
  if (options_.maxFrames > 0 && frame_ >= options_.maxFrames) world.RequestQuit();
  if (frame_ == 1) LogSinceLaunch("first game frame shown");
  lastWork_ = NowSeconds() - start;
  workTotal_ += lastWork_;
  // lastDraw_ is set on skipped frames too, so the average drawing time covers all frames and not
  // just the drawn ones.
  drawTotal_ += lastDraw_;
  return !world.QuitRequested();
}

// Draws outside the world's frame, straight through the UI renderer, and does nothing unless Open
// has made a window and a renderer.
void DesktopBackend::ShowStartupPicture(const StartupPicture& picture) {
  if (!renderer_ || !window_) return;
  UpdateViewport();
  glViewport(0, 0, drawableW_, drawableH_);
  glClearColor(picture.background.r, picture.background.g, picture.background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const float w = static_cast<float>(drawableW_), h = static_cast<float>(drawableH_);
  UiRenderer& ui = renderer_->Ui();
  ui.Begin(drawableW_, drawableH_, renderer_->Batch(), renderer_->QuadProgram(), renderer_->Textures());
  if (!picture.backdrop.empty()) ui.FillRect({{0, 0}, {w, h}}, {1, 1, 1, 1}, picture.backdrop);
  for (const StartupLine* line : {&picture.title, &picture.tagline}) {
    if (line->text.empty()) continue;
    // Height and centre are fractions of the drawable's height. At 720 pixels, a height of 0.1
    // centred at 0.4 gives 72 pixel text around y 288, in a box from 216 to 360.
    const float pixels = line->height * h, middle = line->centre * h;
    ui.DrawText(line->text, {{0, middle - pixels}, {w, middle + pixels}}, pixels, engine::ui::TextAlignment::MiddleCenter,
                line->color, line->bold, false);
  }
  ui.End();
  if (swapEnabled_) SDL_GL_SwapWindow(window_);
  LogSinceLaunch("startup picture shown");
}

void DesktopBackend::LogSinceLaunch(const char* what) const {
  // A default-constructed time point means no launch time was given, and then nothing is logged.
  if (options_.launched == std::chrono::steady_clock::time_point{}) return;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - options_.launched).count();
  char line[128];
  std::snprintf(line, sizeof(line), "Desktop: %s %.3f s after launch", what, seconds);
  engine::Log::Info(line);
}

// Writes the size that CreateWindowAndContext reads at the next start. Fullscreen and maximised
// sizes are left out, or they would replace the size the player chose for the plain window.
void DesktopBackend::KeepWindowSize() const {
  if (options_.sizeFile.empty() || options_.hidden || !window_) return;
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) RememberSize(options_.sizeFile, {w, h});
}

void DesktopBackend::ScreenshotAskedFor(long frame) {
  std::string error;
  if (Screenshot(options_.screenshotPath, &error))
    engine::Log::Info("Desktop: frame " + std::to_string(frame) + " written to " + options_.screenshotPath);
  else {
    engine::Log::Error("Desktop: screenshot failed: " + error);
    // The run carries on after a failed picture; Run turns this flag into exit code 1.
    screenshotFailed_ = true;
  }
}

bool DesktopBackend::Screenshot(const std::string& path, std::string* error) {
  if (!window_) {
    if (error) *error = "no window is open, so there is no picture for " + path;
    return false;
  }
  return SaveFramebufferPng(path, drawableW_, drawableH_, error);
}

bool DesktopBackend::AudioAudible() const {
  return options_.audioEnabled && audio_.State() == engine::AudioDeviceState::Playing;
}

void DesktopBackend::ReadFrame(RgbaImage& out) const { ReadFramebuffer(drawableW_, drawableH_, out); }

// Converts seconds to milliseconds and averages each total over its own count: 1.2 s of work in
// 100 frames gives 12 ms. A count of zero leaves the field at 0 instead of dividing by it.
FrameTimes DesktopBackend::Times() const {
  FrameTimes t;
  t.frames = frame_;
  if (frame_ > 0) {
    t.frameWork = workTotal_ * 1000 / static_cast<double>(frame_);
    t.gpuWait = gpuWaitTotal_ * 1000 / static_cast<double>(frame_);
    t.draw = drawTotal_ * 1000 / static_cast<double>(frame_);
  }
  if (intervals_ > 0) t.interval = intervalTotal_ * 1000 / static_cast<double>(intervals_);
  if (drawnFrames_ > 0) t.drawCalls = static_cast<double>(drawCallsTotal_) / static_cast<double>(drawnFrames_);
  t.maxDrawCalls = maxDrawCalls_;
  return t;
}

int DesktopBackend::Run(engine::World& world) {
  if (!window_) {
    engine::Log::Error("Desktop: Run called before a successful Open; nothing to show");
    return 1;
  }
  // An empty `done` is never called, and a negative limit means no limit.
  RunUntil(world, {}, -1);
  return screenshotFailed_ ? 1 : 0;  // the picture asked for is the run's result
}

int64_t DesktopBackend::RunUntil(engine::World& world, const std::function<bool()>& done, int64_t maxFrames) {
  if (!window_) {
    engine::Log::Error("Desktop: frames asked for before a successful Open; nothing to show");
    return 0;
  }
  Attach(world);
  // frame_ counts over the backend's whole life, so the limit and the returned count are measured
  // from this call's start.
  const long firstFrame = frame_;
  // Starts the clock one frame in the past, so the first dt is an ordinary step, 1/60 s without a
  // frame limit, and not almost zero.
  double last = NowSeconds() - (options_.maxFps > 0 ? 1.0 / options_.maxFps : 1.0 / 60);
  while (!world.QuitRequested() && (maxFrames < 0 || frame_ - firstFrame < maxFrames)) {
    const double now = NowSeconds();
    const double dt = now - last;
    // The very first frame has only that made-up interval behind it, so it is kept out of the
    // average.
    if (frame_ > 0) {
      intervalTotal_ += dt;
      ++intervals_;
    }
    last = now;
    // `done` is asked only after a full frame, and stopping skips the pacing sleep.
    if (!Step(world, dt) || (done && done())) break;
    const double wait = pacer_.WaitAfterFrame(NowSeconds());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  const FrameTimes t = Times();
  const ShowFigures shown = show_.Figures();
  char line[512];
  std::snprintf(line, sizeof(line),
                "Desktop: %ld frames; average work %.2f ms (drawing %.2f ms, waiting for the GPU %.2f ms), "
                "%.2f ms between frames; %.1f draw calls per frame (at most %d); %ld frames not drawn (picture "
                "unchanged); shown vs expected moment mean %.2f ms, p99 %.2f ms, max %.1f ms",
                t.frames, t.frameWork, t.draw, t.gpuWait, t.interval, t.drawCalls, t.maxDrawCalls, skippedFrames_,
                shown.mean * 1000, shown.p99 * 1000, shown.max * 1000);
  engine::Log::Info(line);
  KeepWindowSize();
  audio_.Detach();  // the world's mixer goes with the world
  world.Quit();
  // The window goes with the backend: later videos (if any) fall back to the immediate presenter.
  if (auto* ads = world.FindService<sdk::AdNetwork>()) ads->SetPresenter(nullptr);
  // The callback captured `this`; left in place, it would call into a destroyed backend if the
  // world lived longer.
  world.SetRenderCallback(nullptr);
  return frame_ - firstFrame;
}

}  // namespace desktop
