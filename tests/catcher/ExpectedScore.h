// The score a run should reach, worked out from what it met, independently of the game's code:
// one point per chip, plus the streak bonus on perfect catches (it grows by one on every second
// perfect catch in a row; a plain catch or a miss sets it back to 0 but keeps the parity), and 10
// for every road line and every spin started.
#pragma once

#include <vector>

namespace catcher_test {

enum class Met { Perfect, Plain, Miss, RoadLine, SpinStart };

inline int ExpectedScore(const std::vector<Met>& run) {
  int score = 0, bonus = 0;
  bool odd = false;
  for (Met m : run) {
    switch (m) {
      case Met::Perfect:
        if (odd) ++bonus;
        odd = !odd;
        score += 1 + bonus;
        break;
      case Met::Plain:
        bonus = 0;
        score += 1;
        break;
      case Met::Miss:
        bonus = 0;
        break;
      case Met::RoadLine:
      case Met::SpinStart:
        score += 10;
        break;
    }
  }
  return score;
}

}  // namespace catcher_test
