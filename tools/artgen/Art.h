// The game's own pictures, drawn from a seed so every song and ball style gets its own look and
// every build draws the same bytes: song discs, ball styles, the menu's icons and backdrops.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/artgen/Canvas.h"

namespace artgen {

// FNV-1a of a name: the seed a picture is drawn from.
uint32_t Seed(std::string_view name);

// `hue` (turns) sets the main colour, so entries drawn with spread hues never look alike; the
// seed picks the pattern.
Canvas SongDisc(uint32_t seed, float hue, int size);
Canvas BallStyle(uint32_t seed, float hue, int size);
// The hue of the index-th entry of a catalogue: steps of the golden ratio spread them evenly.
float SpreadHue(int index, float offset);
// "star-on", "star-off", "heart-on", "heart-off", "play", "pause", "coin"; false for another name.
bool Icon(std::string_view name, int size, Canvas& out);
Canvas Backdrop(uint32_t seed, int width, int height, bool splash);

}  // namespace artgen
