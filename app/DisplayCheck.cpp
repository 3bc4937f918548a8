#include "app/DisplayCheck.h"

bool DisplayNamed(const engine::EnvironmentLookup& environment) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (auto value = environment(name); value && !value->empty()) return true;
  return false;
}
