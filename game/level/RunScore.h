// A run's points with the perfect-streak bonus, and the song's best, which takes every score that
// reaches it.
#pragma once

#include "game/level/RunFigures.h"

class RunScore {
 public:
  int scores = 0;
  int strick = 0;  // the streak bonus
  bool getStrick = false;
  // Catches, misses, streaks and timing of the run (the result screen's lesson).
  RunFigures figures;

  // Points without touching the streak (road lines, spins).
  void UpdateScores(int plusScores);
  // Points for a caught chip: a perfect (middle) catch grows the bonus on every second one in a
  // row; any other catch, and the end of a run, set it back to 0 and keep the parity.
  void UpdateScores(int plusScores, bool middle);

 private:
  void StoreHighScore() const;
};
