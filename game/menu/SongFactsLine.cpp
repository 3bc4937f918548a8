/*
 * Formats a song's figures as one line, leaving out tempo or difficulty when unknown.
 */
#include "game/menu/SongFactsLine.h"

#include <cmath>
#include <cstdio>

namespace Orvane::Velmora {

std::string SongFactsLine(double seconds, double bpm, double difficulty) {
  // Written as a negation so that NaN is refused too.
  if (!(seconds > 0) || !std::isfinite(seconds)) return {};
  // Rounded before splitting, so 59.6 gives "1:00" and not "0:60".
  const long whole = std::lround(seconds);
  char text[64];
  int used = std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  if (bpm > 0 && std::isfinite(bpm)) used += std::snprintf(text + used, sizeof text - used, " \u00b7 %ld BPM", std::lround(bpm));
  if (difficulty > 0 && std::isfinite(difficulty))
    std::snprintf(text + used, sizeof text - used, " \u00b7 %ld", std::lround(difficulty));
  return text;
}

}  // namespace Orvane::Velmora
