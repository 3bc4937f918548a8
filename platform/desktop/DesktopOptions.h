// What the desktop window is asked to be, and the command-line flags that set it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "platform/desktop/AudioOutput.h"

namespace CLI {
class App;
}

namespace desktop {

struct DesktopOptions {
  int width = 540;  // window size in screen units; the game is laid out for a tall phone screen
  int height = 960;
  bool sizeGiven = false;       // --width or --height: that size, not the remembered one
  std::string sizeFile;         // where the size the player leaves the window at is kept ("" = nowhere)
  std::chrono::steady_clock::time_point launched{};  // when set: the first frame's delay is logged
  engine::Color firstClear{0.05f, 0.04f, 0.1f, 1};   // the window's very first frame, before drawing is set up
  bool fullscreen = false;
  bool hidden = false;  // no visible window (tests and screenshots)
  std::string title = "Velmora";
  bool vsync = true;        // asked for; frames are paced to maxFps whether or not it takes
  double maxFps = 60;       // <= 0: unpaced
  int msaaSamples = -1;     // 0 turns multisampling off; -1: 4, or 0 on a software renderer; falls back to 0 when unsupported
  bool preferEs = false;    // ask for OpenGL ES 3.0 first (else desktop 3.3 core first)
  std::string screenshotPath;  // when set: write the frame numbered screenshotFrame as PNG, then quit
  int screenshotFrame = 1;     // 1 is the first frame
  long maxFrames = 0;          // > 0: quit after this many frames
  bool showStats = false;      // the frame-time overlay (F3 toggles it)
  std::vector<std::string> assetRoots;  // folders for sprite images and fonts
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  AudioOutputOptions audio{.deviceThread = true};  // the game mixes on the device's thread
  bool audioEnabled = true;
};

// Puts the window's flags on `app` (in a "Window options" group of --help); parsing fills `options`.
void AddDesktopOptions(CLI::App& app, DesktopOptions& options);

}  // namespace desktop
