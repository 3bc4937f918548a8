// Whether a window could be seen at all: a desktop session names its display in DISPLAY (X11) or
// WAYLAND_DISPLAY, and SDL_VIDEODRIVER picks a driver that needs neither (offscreen, a test's
// choice). Without any of them a window would fail or show to nobody.
#pragma once

#include "engine/storage/AppInfo.h"

bool DisplayNamed(const engine::EnvironmentLookup& environment = engine::ProcessEnvironment);

// The one line the game says when it plays the headless demo for want of a display.
inline constexpr const char* kNoDisplayNotice =
    "velmora: no display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset), so this plays the headless "
    "demo; for a window run it in a desktop session or under xvfb-run";
