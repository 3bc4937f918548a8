// Picking one chart of several by difficulty, the same way for every format.
#pragma once

#include <cstdlib>
#include <vector>

#include "music/import/ImportedChart.h"

namespace music::import {

// The wanted rank of a difficulty on a 0 (easiest) to 4 (hardest) scale.
inline int RankOf(Difficulty d) { return d == Difficulty::easy ? 1 : d == Difficulty::normal ? 2 : 3; }

// Index of the rank nearest `wanted` (the easier one on a tie); -1 for an empty list.
inline int Nearest(const std::vector<int>& ranks, Difficulty wanted) {
  int best = -1;
  for (size_t i = 0; i < ranks.size(); ++i) {
    const int d = std::abs(ranks[i] - RankOf(wanted));
    if (best < 0 || d < std::abs(ranks[best] - RankOf(wanted)) ||
        (d == std::abs(ranks[best] - RankOf(wanted)) && ranks[i] < ranks[best]))
      best = static_cast<int>(i);
  }
  return best;
}

}  // namespace music::import
