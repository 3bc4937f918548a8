// Writes the notes of a song from its plan: drums, bass, chords and a lead melody built from short
// motifs that follow the chords, section by section. The same plan always gives the same score.
#pragma once

#include "tools/songgen/Score.h"
#include "tools/songgen/SongPlan.h"

namespace songgen {

Score Compose(const SongPlan& plan);

}  // namespace songgen
