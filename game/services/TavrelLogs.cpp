/*
 * Tests a message's level against the shared threshold and, when it passes, prefixes the text and
 * hands it to the matching engine log channel.
 */
#include "game/services/TavrelLogs.h"

#include <string>

#include "engine/core/Log.h"

namespace Tavrel {

namespace {
constexpr std::string_view kPrefix = "TavrelLog : ";

// Compares the enumerators' numeric values, so renumbering LogLevel changes which messages get
// through.
bool AtLeast(LogLevel a, LogLevel b) { return static_cast<int>(a) >= static_cast<int>(b); }

std::string Prefixed(std::string_view log) {
  std::string text(kPrefix);
  text += log;
  return text;
}
}  // namespace

void TavrelLogs::Log(std::string_view log, LogLevel level) {
  if (AtLeast(level, Level)) engine::Log::Info(Prefixed(log));
}

void TavrelLogs::LogWarning(std::string_view log) {
  if (AtLeast(LogLevel::DEBUG, Level)) engine::Log::Warning(Prefixed(log));
}

void TavrelLogs::LogError(std::string_view log) {
  if (AtLeast(LogLevel::ERROR, Level)) engine::Log::Error(Prefixed(log));
}

}  // namespace Tavrel
