// The splash greets a player once a day: the menu keeps the local day it was last shown on.
#pragma once

#include <ctime>

namespace Orvane::Velmora::splash_day {

// Days since 1970-01-01 of `moment`'s local calendar date (so "a day" is the player's day, not UTC's).
int LocalDayNumber(std::time_t moment);
// Today's local day number.
int Today();
// Due when it was never shown (0 is stored as "never"), or last shown on another day; a clock set
// back shows it too rather than hiding it until the old date comes round again.
inline bool IsDue(int lastShownDay, int today) { return lastShownDay == 0 || lastShownDay != today; }

}  // namespace Orvane::Velmora::splash_day
