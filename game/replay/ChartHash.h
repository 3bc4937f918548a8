// A chart's identity for replays: two charts with the same hash lay out the same road. FNV-1a over
// the road track's events (start, end, payload), the sample rate and the beat length at each event,
// written as "fnv1a64:" and 16 hex digits.
#pragma once

#include <string>

class KoreoManager;

std::string ChartHash(const KoreoManager& koreo);
