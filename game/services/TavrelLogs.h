// The bridge's logger: every message gets the "TavrelLog : " prefix and passes one process-wide
// threshold, so the bridge's output can be quietened without touching the engine's log.
#pragma once

#include <string_view>

#include "game/services/LogLevel.h"

namespace Tavrel {

class TavrelLogs {
 public:
  // The threshold, for the whole process; ALL at start.
  static inline LogLevel Level = LogLevel::ALL;

  static void SetLogLevel(LogLevel level) { Level = level; }
  // Information channel, when level >= Level.
  static void Log(std::string_view log, LogLevel level);
  // Warnings count as DEBUG messages.
  static void LogWarning(std::string_view log);
  // Errors count as ERROR messages.
  static void LogError(std::string_view log);
};

}  // namespace Tavrel
