// Whether a window could be seen at all: a desktop session names its display in DISPLAY (X11) or
// WAYLAND_DISPLAY, and SDL_VIDEODRIVER picks a driver that needs neither (offscreen, a test's
// choice). Without any of them a window would fail or show to nobody.
#pragma once

#include <string>

#include "engine/storage/AppInfo.h"

bool DisplayNamed(const engine::EnvironmentLookup& environment = engine::ProcessEnvironment);

// The one line the game says when it plays the headless demo for want of a display; `why` says
// how it knows.
std::string NoDisplayNotice(const std::string& why);
