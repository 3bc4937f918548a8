// Where the window opens and how big: the asked-for (or remembered) size, scaled down with its
// shape kept so that it fits the usable part of the screen it opens on (a 540 x 960 phone shape
// on a 1280 x 720 screen would otherwise hang off its top and bottom), centred there. The size the
// player leaves the window at is kept in a small text file and used at the next start, unless a
// size is given on the command line.
#pragma once

#include <optional>
#include <string>

namespace desktop {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// `wanted` scaled by the largest factor <= 1 that fits within `screen` less a margin for the
// window's frame and the desktop's panels; never smaller than `minimum` on either side.
WindowSize FitWithin(WindowSize wanted, WindowSize screen, int margin = 48, int minimum = 64);

// "WIDTH HEIGHT" from `file`; nothing when it is absent or unreadable (a bad file is ignored, the
// default size is used and the file is written anew when the window closes).
std::optional<WindowSize> ReadRememberedSize(const std::string& file);
// Writes it (creating the folder); false, with the reason logged, when that failed.
bool RememberSize(const std::string& file, WindowSize size);

}  // namespace desktop
