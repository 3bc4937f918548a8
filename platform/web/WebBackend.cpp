#include "platform/web/WebBackend.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/Screenshot.h"
#include "platform/web/PageHooks.h"
#include "sdk/ads/AdNetwork.h"

namespace web {

namespace {

// Returns to the browser until its next animation frame; the frame's time (performance.now(), ms).
// While the tab is hidden no animation frame comes: a slow timer keeps the page's state moving.
EM_ASYNC_JS(double, velmora_wait_for_animation_frame, (), {
  return await new Promise(function(resolve) {
    var done = false;
    var finish = function(time) {
      if (done) return;
      done = true;
      resolve(time);
    };
    requestAnimationFrame(finish);
    if (document.hidden) setTimeout(function() { finish(performance.now()); }, 250);
  });
});

}  // namespace

WebBackend::WebBackend(WebOptions options) : options_(std::move(options)) {}

WebBackend::~WebBackend() {
  EM_ASM({ delete Module.velmoraGame; });
  events_.StopListening();
  audio_.Close();
  renderer_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebBackend::MakeRenderer(std::string* error) {
  desktop::RendererOptions ro;
  ro.es = true;  // WebGL2 takes OpenGL ES 3.0 shaders
  ro.assetRoots = options_.assetRoots;
  auto renderer = std::make_unique<desktop::GlRenderer>();
  std::string rendererError;
  if (!renderer->Init(ro, &rendererError)) {
    if (error) *error = "could not set up drawing: " + rendererError;
    return false;
  }
  renderer_ = std::move(renderer);
  drawnSinceRenderer_ = 0;
  return true;
}

bool WebBackend::Open(std::string* error) {
  if (context_ > 0) return true;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_TRUE;
  attributes.premultipliedAlpha = EM_FALSE;
  // Screenshots read the frame back after it was handed over.
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  context_ = emscripten_webgl_create_context(options_.canvas, &attributes);
  if (context_ <= 0) {
    attributes.antialias = EM_FALSE;
    context_ = emscripten_webgl_create_context(options_.canvas, &attributes);
  }
  if (context_ <= 0) {
    if (error)
      *error = "this browser gave no WebGL2 context (error " + std::to_string(context_) +
               "); the game needs WebGL2 (any browser of the last few years has it, unless it is switched off)";
    context_ = 0;
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  engine::Log::Info(std::string("Web: ") + (version ? version : "?") + " | " + (gpu ? gpu : "?"));
  if (!MakeRenderer(error)) return false;
  events_.Listen(options_.canvas);
  UpdateViewport();
  // The page's calls into the game: songs it added, the screen's widgets for a test.
  EM_ASM(
      {
        var backend = $0;
        Module.velmoraGame = {};
        Module.velmoraGame.songsAdded = function() { Module._velmora_page_songs_added(backend); };
        Module.velmoraGame.describe = function() { return UTF8ToString(Module._velmora_page_describe(backend)); };
      },
      this);
  if (options_.audioEnabled && !SteppedFrames()) {
    std::string report;
    if (audio_.Open(&report))
      engine::Log::Info(report);
    else
      engine::Log::Warning(report);
  }
  return true;
}

void WebBackend::UpdateViewport() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(options_.canvas, &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int wantW = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
  const int wantH = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  int haveW = 0, haveH = 0;
  emscripten_get_canvas_element_size(options_.canvas, &haveW, &haveH);
  // The drawing buffer follows the canvas's size on the page, in device pixels.
  if (haveW != wantW || haveH != wantH) emscripten_set_canvas_element_size(options_.canvas, wantW, wantH);
  drawableW_ = wantW;
  drawableH_ = wantH;
  input_.SetViewport({static_cast<float>(std::max(cssW, 1.0)), static_cast<float>(std::max(cssH, 1.0))},
                     {static_cast<float>(drawableW_), static_cast<float>(drawableH_)});
}

void WebBackend::Attach(engine::World& world) {
  if (options_.assetRoots.empty()) renderer_->UseWorldAssetRoots(world);
  world.SetRenderCallback([this](engine::World& w) { Draw(w); });
  world.Service<sdk::AdNetwork>().SetPresenter(&ad_);
}

void WebBackend::Draw(engine::World& world) {
  if (!renderer_ || !drawing_) return;  // the context is lost (the picture waits for it), or a catch-up step
  renderer_->Draw(world, drawableW_, drawableH_);
  if (ad_.Active()) {
    desktop::UiRenderer& ui = renderer_->Ui();
    ui.Begin(drawableW_, drawableH_, renderer_->Batch(), renderer_->QuadProgram(), renderer_->Textures());
    ad_.Draw(ui, drawableW_, drawableH_);
    ui.End();
  }
  CheckGlErrors();
}

void WebBackend::CheckGlErrors() {
  // getError waits for the GPU process to finish everything queued (a round trip that took two
  // thirds of the main thread under SwiftShader): the first frames after the renderer is made
  // are checked, then one frame in kGlErrorCheckFrames.
  if (drawnSinceRenderer_++ >= 3 && drawnSinceRenderer_ % kGlErrorCheckFrames != 0) return;
  // A context going away reports itself as an error before its event arrives: not a drawing fault.
  constexpr GLenum kContextLost = 0x9242;  // CONTEXT_LOST_WEBGL
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    if (e != kContextLost && ++glErrors_ == 1) engine::Log::Warning("Web: GL error " + std::to_string(e) + " while drawing a frame");
}

void WebBackend::FollowPageState(engine::World& world) {
  PageState& state = events_.State();
  if (state.hidden != paused_) {
    paused_ = state.hidden;
    world.SetApplicationPaused(paused_);
    // What was saved is put into the browser's storage before the page may be closed.
    if (paused_) RequestStorageSync();
  }
  if (state.contextLost) {
    state.contextLost = false;
    if (renderer_) engine::Log::Warning("Web: the WebGL context was lost; the game goes on and the picture comes back with it");
    // Its GL objects went with the context; deleting them now does nothing in WebGL.
    renderer_.reset();
  }
  if (state.contextRestored) {
    state.contextRestored = false;
    emscripten_webgl_make_context_current(context_);
    std::string error;
    if (MakeRenderer(&error)) {
      Attach(world);
      engine::Log::Info("Web: the WebGL context is back; drawing again");
    } else {
      engine::Log::Error("Web: the WebGL context came back but drawing could not be set up again: " + error);
    }
  }
  if (state.statsToggled) {
    state.statsToggled = false;
    showStats_ = !showStats_;
  }
  if (state.songsAdded) {
    state.songsAdded = false;
    if (songsAdded_) songsAdded_();
  }
}

const char* WebBackend::Describe() {
  described_ = describe_ ? describe_() : std::string();
  return described_.c_str();
}

double WebBackend::NextStepSeconds() {
  if (!options_.recordedFrames) return options_.fixedFrameSeconds;
  return (frameClock_ ? frameClock_() : std::nullopt).value_or(1.0 / 60);
}

double WebBackend::UpdateSteadyLead() {
  // On a busy page the animation frames come 17 or 33 ms apart in turns, and the predicted lead
  // (their median) flips between the two: each flip would move the heard position aimed at by a
  // whole frame that the road, moving by frame time, does not move. The lead aimed with follows
  // the prediction by at most kLeadSlewSeconds a frame. Once per animation frame.
  const double want = show_.Lead();
  if (steadyLead_ < 0) steadyLead_ = want;
  steadyLead_ += std::clamp(want - steadyLead_, -kLeadSlewSeconds, kLeadSlewSeconds);
  return steadyLead_;
}

void WebBackend::Step(engine::World& world, double dt) {
  const double start = emscripten_get_now();
  const double lead = SteppedFrames() ? 0 : std::max(steadyLead_, 0.0);
  // Aimed from the animation frame's own time, as the frame's dt is: the moment aimed at moves
  // with the road however late in the animation frame this step starts.
  audio_.AimAt((frameTimeMs_ > 0 ? frameTimeMs_ : start) + lead * 1000);
  UpdateViewport();
  events_.Deliver(input_, ad_.Active() ? &ad_ : nullptr,
                  {static_cast<float>(drawableW_), static_cast<float>(drawableH_)}, start);
  FollowPageState(world);
  ad_.Tick(dt);
  if (ad_.Active() && !adWasActive_) input_.CancelAll();
  adWasActive_ = ad_.Active();
  input_.ApplyTo(world.input(), lead);
  if (beforeFrame_) beforeFrame_();
  auto& mixer = world.Service<engine::AudioMixer>();
  if (SteppedFrames()) {
    // The headless order: the frame's audio first, so the music's position follows game time.
    mixer.SetRendering(false);
    mixer.AdvanceSeconds(dt);
  }
  world.Frame(dt);
  seconds_ += dt;
  if (!SteppedFrames()) audio_.Pump(mixer, dt);
  ++frame_;
  const engine::Input& input = world.input();
  events_.SetTyping(input.TextCaptured());
  PublishFrame(frame_, input.FilesWelcome(), input.TextCaptured());
}

bool WebBackend::Screenshot(const std::string& path, std::string* error) {
  if (!renderer_) {
    if (error) *error = "nothing is drawn (no WebGL context), so there is no picture for " + path;
    return false;
  }
  return desktop::SaveFramebufferPng(path, drawableW_, drawableH_, error);
}

bool WebBackend::CatchUp(engine::World& world, const std::function<bool()>& done, int64_t lastFrame, double frameStart) {
  // A slow machine (a software GPU) draws fewer frames than the game's clock asks for: the steps
  // it cannot draw run undrawn within the animation frame's budget.
  drawing_ = false;
  bool finished = false;
  while (!world.QuitRequested() && (lastFrame < 0 || frame_ < lastFrame) &&
         emscripten_get_now() - frameStart < kCatchUpBudgetMs && !AheadOfWallClock(frameStart)) {
    Step(world, NextStepSeconds());
    if (done && done()) {
      finished = true;
      break;
    }
  }
  drawing_ = true;
  return finished;
}

int WebBackend::Run(engine::World& world) {
  RunUntil(world, {}, -1);
  Detach(world);
  return 0;
}

void WebBackend::Detach(engine::World& world) {
  const desktop::ShowFigures shown = show_.Figures();
  char line[200];
  std::snprintf(line, sizeof(line), "Web: %lld frames; shown vs expected moment mean %.2f ms, p99 %.2f ms, max %.1f ms",
                static_cast<long long>(frame_), shown.mean * 1000, shown.p99 * 1000, shown.max * 1000);
  engine::Log::Info(line);
  audio_.Detach();  // the world's mixer goes with the world
  world.Quit();
  if (auto* ads = world.FindService<sdk::AdNetwork>()) ads->SetPresenter(nullptr);
  world.SetRenderCallback(nullptr);
}

int64_t WebBackend::RunUntil(engine::World& world, const std::function<bool()>& done, int64_t maxFrames) {
  if (context_ <= 0) {
    engine::Log::Error("Web: frames asked for before a successful Open; nothing to show");
    return 0;
  }
  Attach(world);
  const int64_t firstFrame = frame_;
  double last = velmora_wait_for_animation_frame();
  double lastStart = 0, lastLead = 0, lastPlayedMs = 0;
  while (!world.QuitRequested() && (maxFrames < 0 || frame_ - firstFrame < maxFrames)) {
    const double now = velmora_wait_for_animation_frame();
    // The frame before this one went to the screen at this animation frame.
    if (lastPlayedMs > 0) show_.Shown(lastPlayedMs * 1e-3, lastLead, now * 1e-3);
    lastPlayedMs = 0;  // an animation frame that plays none below shows nothing new
    if (wallStart_ <= 0) wallStart_ = now;
    // Recorded frames wait while the run is ahead of the wall clock (a faster screen than the recording's).
    if (AheadOfWallClock(now)) continue;
    // A browser that gives two animation frames the same time (headless chromium does, now and
    // then) gives no time to play: a frame of no time would be kept as such in a replay.
    if (!SteppedFrames() && now <= last) continue;
    // A long gap (a hidden tab, a debugger) is not played as one huge step. Up to the audio's
    // stall time the music plays on through a late frame, so the road does too: a busy page's
    // 120 ms frames, cut to 100 ms, left the road 6 ms behind the music each time.
    const double dt = SteppedFrames() ? NextStepSeconds()
                                      : std::clamp((now - last) * 1e-3, 0.0, WebAudio::kStallSeconds);
    frameTimeMs_ = lastPlayedMs = now;
    last = now;
    lastStart = emscripten_get_now();
    lastLead = UpdateSteadyLead();
    Step(world, dt);
    if (done && done()) break;
    if (SteppedFrames() && CatchUp(world, done, maxFrames < 0 ? -1 : firstFrame + maxFrames, lastStart)) break;
  }
  return frame_ - firstFrame;
}

bool WebBackend::AheadOfWallClock(double now) const {
  return options_.recordedFrames && wallStart_ > 0 && seconds_ * 1000 > now - wallStart_;
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_page_songs_added(web::WebBackend* backend) {
  if (backend) backend->SongsAdded();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_page_describe(web::WebBackend* backend) {
  return backend ? backend->Describe() : "";
}
