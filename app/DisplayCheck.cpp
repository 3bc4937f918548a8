/*
 * Takes a display as present when one of three environment variables has a non-empty value; it
 * does not try to connect.
 */
#include "app/DisplayCheck.h"

bool DisplayNamed(const engine::EnvironmentLookup& environment) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (auto value = environment(name); value && !value->empty()) return true;
  return false;
}

std::string NoDisplayNotice(const std::string& why) {
  return "velmora: no display (" + why +
         "), so this plays the headless demo; for a window run it in a desktop session or under xvfb-run";
}
