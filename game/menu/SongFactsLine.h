// The line a song's row shows under its title beside the stars: length, tempo and difficulty
// figure, as "3:25 · 120 BPM · 6". Empty for a song whose figures are unknown (a catalogue song).
#pragma once

#include <string>

namespace Orvane::Velmora {

std::string SongFactsLine(double seconds, double bpm, double difficulty);

}  // namespace Orvane::Velmora
