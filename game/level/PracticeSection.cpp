/*
 * Builds a checked practice loop from loose input and folds song times back into it. Make is the
 * guarded way in: a section it returns spans at least kMinSeconds, which Looped relies on for its
 * division.
 */
#include "game/level/PracticeSection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

int PracticeSection::ClampSpeedPercent(double percent) {
  if (std::isnan(percent)) return kMaxSpeedPercent;
  const double clamped = std::clamp(percent, static_cast<double>(kMinSpeedPercent), static_cast<double>(kMaxSpeedPercent));
  // Clamps before rounding, so even infinity is in range for lround. 72 gives 14 steps, so 70; 73
  // gives 15 steps, so 75.
  return static_cast<int>(std::lround(clamped / kSpeedStepPercent)) * kSpeedStepPercent;
}

std::optional<PracticeSection> PracticeSection::Make(double fromSeconds, double toSeconds, double speedPercent,
                                                     double songSeconds, std::string* why) {
  const auto refuse = [&](const std::string& reason) -> std::optional<PracticeSection> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // NaN must stop here: it compares false with everything and would pass the length check below.
  if (!std::isfinite(fromSeconds) || !std::isfinite(toSeconds))
    return refuse("practice: the start and the loop end must be numbers of seconds");
  PracticeSection section;
  section.fromSeconds = std::clamp(fromSeconds, 0.0, std::max(0.0, songSeconds));
  section.toSeconds = std::clamp(toSeconds, 0.0, std::max(0.0, songSeconds));
  section.speedPercent = ClampSpeedPercent(speedPercent);
  if (section.SongSpan() < kMinSeconds) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "practice: the loop from %.1f s to %.1f s is shorter than %.0f s (the song is %.1f s long); "
                  "pick a later loop end",
                  section.fromSeconds, section.toSeconds, kMinSeconds, songSeconds);
    return refuse(text);
  }
  return section;
}

double PracticeSection::Looped(double songSeconds) const {
  if (songSeconds < toSeconds) return songSeconds;
  // For a loop from 10 to 20, 23 becomes 10 + fmod(13, 10) = 13, and 20 itself becomes 10.
  return fromSeconds + std::fmod(songSeconds - fromSeconds, SongSpan());
}
