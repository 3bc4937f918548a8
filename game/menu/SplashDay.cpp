/*
 * Counts days by the local calendar date and not by elapsed seconds, so the number changes at
 * local midnight.
 */
#include "game/menu/SplashDay.h"

#include <chrono>

namespace Orvane::Velmora::splash_day {

int LocalDayNumber(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  // tm counts years from 1900 and months from 0: 2 January 1970 arrives as 70, 0, 2 and gives day
  // 1.
  const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                         std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                         std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  return static_cast<int>(std::chrono::sys_days{date}.time_since_epoch().count());
}

int Today() { return LocalDayNumber(std::time(nullptr)); }

}  // namespace Orvane::Velmora::splash_day
