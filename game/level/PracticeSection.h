// What a practice run plays: a stretch of one song, from a start to a loop end, at a speed of 50 to
// 100 % in steps of 5 %. The song clock of a practice run advances at speed x real time, so the
// mapping between the two lives here, once.
#pragma once

#include <optional>
#include <string>

struct PracticeSection {
  static constexpr int kMinSpeedPercent = 50;
  static constexpr int kMaxSpeedPercent = 100;
  static constexpr int kSpeedStepPercent = 5;
  // Shorter loops leave no time to catch anything between the count-ins.
  static constexpr double kMinSeconds = 2.0;

  double fromSeconds = 0;  // song time where each loop starts
  double toSeconds = 0;    // song time where each loop ends
  int speedPercent = 100;

  // The nearest allowed speed: whole steps of 5 % between 50 and 100 % (NaN reads as 100 %).
  static int ClampSpeedPercent(double percent);
  // A section of a song `songSeconds` long, or the reason there is none (one line, for the player
  // or the command line). Start and end are clamped into the song; the speed to its steps.
  static std::optional<PracticeSection> Make(double fromSeconds, double toSeconds, double speedPercent,
                                             double songSeconds, std::string* why = nullptr);

  double Speed() const { return speedPercent / 100.0; }
  double SongSpan() const { return toSeconds - fromSeconds; }
  // Real seconds a loop of the section takes to play, and the two directions of the clock.
  double RealSpan() const { return SongSpan() / Speed(); }
  double RealSecondsAt(double songSeconds) const { return (songSeconds - fromSeconds) / Speed(); }
  double SongSecondsAt(double realSeconds) const { return fromSeconds + realSeconds * Speed(); }
  // Song time `songSeconds` (past the end, say) folded back into the loop.
  double Looped(double songSeconds) const;
};
