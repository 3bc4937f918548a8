/*
 * Registers the window flags on a CLI11 app so that parsing writes the player's choices straight
 * into the caller's options. Small lambdas cover the common kinds of flag, and flags that need a
 * conversion or set two fields carry their own callback. The bindings keep references into `o`, so
 * it must outlive the parse. A flag that is not given leaves its field at the default from the
 * struct.
 */
#include "platform/desktop/DesktopOptions.h"

#include <tuple>

#include "engine/cli/CommandLine.h"

namespace desktop {

using engine::cli::Number;

void AddDesktopOptions(CLI::App& app, DesktopOptions& o) {
  constexpr const char* kGroup = "Window options";
  auto number = [&](const char* name, auto& slot, auto min, const char* what) {
    app.add_option(name, slot, what)->check(Number(min))->group(kGroup);
  };
  auto flag = [&](const char* name, bool& slot, bool value, const char* what) {
    // Runs during parsing, when these parameters are gone, so `value` is copied and only the field
    // is held by reference. Passing false lets a --no- flag clear a field that starts true.
    app.add_flag_callback(name, [&slot, value] { slot = value; }, what)->group(kGroup);
  };
  auto path = [&](const char* name, std::string& slot, const char* what) {
    // A CLI11 validator accepts by returning an empty string; other text is the error shown. Only
    // emptiness is checked, not whether the file exists.
    app.add_option(name, slot, what)->check(CLI::Validator(
        [](std::string& text) { return text.empty() ? std::string("needs a file path") : std::string(); }, ""))
        ->type_name("PATH")
        ->group(kGroup);
  };
  // Either flag alone sets sizeGiven: --width 800 gives 800 by 960 and the remembered size no
  // longer counts.
  for (auto [name, slot, what] : {std::tuple{"--width", &o.width, "window width (default 540, or as the player left it)"},
                                  std::tuple{"--height", &o.height, "window height (default 960, or as the player left it)"}})
    app.add_option_function<int>(name, [&o, slot](const int& v) { *slot = v, o.sizeGiven = true; }, what)
        ->check(Number(64))
        ->group(kGroup);
  flag("--fullscreen", o.fullscreen, true, "fill the screen");
  flag("--hidden", o.hidden, true, "no visible window (with --screenshot or --frames)");
  flag("--no-vsync", o.vsync, false, "do not ask for vsync (frames are still paced)");
  number("--max-fps", o.maxFps, 0.0, "frame pacing target (default 60; 0 = unpaced)");
  number("--msaa", o.msaaSamples, 0, "multisampling samples (default 4, or 0 on a software renderer such as llvmpipe; 0 = off)");
  flag("--gles", o.preferEs, true, "ask for OpenGL ES 3.0 before desktop GL 3.3");
  number("--frames", o.maxFrames, 1L, "quit after N frames");
  path("--screenshot", o.screenshotPath, "write frame --screenshot-frame (default 1) as PNG, then quit");
  number("--screenshot-frame", o.screenshotFrame, 1, "which frame --screenshot captures");
  flag("--stats", o.showStats, true, "show frame times (F3 toggles)");
  path("--font", o.fontPath, "TrueType font for texts (default DejaVu Sans)");
  flag("--no-audio", o.audioEnabled, false, "no audio device (the mix still advances with time)");
  app.add_flag_callback(
         "--audio-follow-frames",
         [&o] {
           o.audio.followFrameTime = true;
           o.audio.deviceThread = false;  // the main thread renders each frame's share into a queue
         },
         "render exactly each frame's time of sound on the main thread (for SDL's disk driver)")
      ->group(kGroup);
  flag("--sdl-audio", o.audio.preferSdl, true,
       "play through SDL's audio output even where our PulseAudio stream could (its latency is assumed, not read)");
  // Converts to seconds, so 80 becomes 0.08; dividing by an integer 1000 would give 0 for anything
  // below a second.
  app.add_option_function<int>(
         "--audio-buffer-ms", [&o](const int& ms) { o.audio.bufferSeconds = ms / 1000.0; },
         "sound handed to the device ahead of it (default 80; the heard position is read, so more costs no sync)")
      ->check(engine::cli::Number(12, 1000))
      ->group(kGroup);
}

}  // namespace desktop
