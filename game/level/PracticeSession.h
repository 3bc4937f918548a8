// The practice run the player asked for, held from the menu's choice to the return to the menu
// (the game's one published practice state, as Settings is for the target song). While a session
// runs, the preferences hold every change in memory (engine::Preferences::HoldChanges): records,
// stars, gold, settings and the target song a practice run touches never reach prefs.json, and
// ending the session reads the store exactly as it was before.
#pragma once

#include <optional>

#include "game/level/PracticeSection.h"

class PracticeSession {
 public:
  PracticeSession() = delete;

  // Starts holding the preferences (ProgressStore's) and keeps `section` for the level.
  static void Begin(PracticeSection section);
  // Forgets the section and every change made since Begin. Harmless when none runs.
  static void End();
  static bool Active() { return Current().has_value(); }
  static const std::optional<PracticeSection>& Current();

  // Loops played to their end since Begin (the headless run stops after the ones it was asked for).
  static int LoopsDone();
  static void CountLoop();
  // Why practice cannot run in this build, or nothing (the time-stretch library is missing).
  static std::optional<std::string> Unavailable();
};
