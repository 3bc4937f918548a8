// The developer console's switches as the catching code reads them: at every contact, from the
// player's stored preferences (a missing key is off).
#pragma once

#include "game/progress/StoredKeys.h"
#include "game/progress/StoredValue.h"

namespace catcher_dev {

// Any value but 0 catches every chip and starts spins without a swipe.
inline bool Immortal() { return Orvane::Velmora::StoredValue::ReadInt(Orvane::Velmora::StoredKeys::Immortal) != 0; }

// Only exactly 1 makes every catch perfect (the console writes 1; other values are not "on").
inline bool AlwaysPerfect() {
  return Orvane::Velmora::StoredValue::ReadInt(Orvane::Velmora::StoredKeys::AlPerf) == 1;
}

}  // namespace catcher_dev
