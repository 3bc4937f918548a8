// The picture the window shows the moment it opens, before the game has loaded anything: the
// splash's backdrop, title and tagline (assets/menu/startup.json), so a player never looks at a
// black window while the preferences, songs and menu are read.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace desktop {

struct StartupLine {
  std::string text;
  engine::Color color{1, 1, 1, 1};
  float height = 0.05f;   // of the window's height
  float centre = 0.5f;    // from the bottom, of the window's height
  bool bold = false;
};

struct StartupPicture {
  engine::Color background{0.05f, 0.04f, 0.1f, 1};
  std::string backdrop;  // a picture under the asset folders, stretched over the window ("" = none)
  StartupLine title, tagline;
};

}  // namespace desktop

#include <optional>
#include <vector>

namespace desktop {

// Reads "menu/startup.json" from the first asset folder that has it; nothing (with `error` set,
// naming the file and the field) when it is missing or wrong: the window then opens on a plain
// dark frame.
std::optional<StartupPicture> ReadStartupPicture(const std::vector<std::string>& assetRoots, std::string* error);

}  // namespace desktop
