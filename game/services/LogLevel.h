// Severity of a bridge log message and the bridge's global threshold.
#pragma once

namespace Tavrel {

enum class LogLevel { ALL = 0, INFO = 1, DEBUG = 2, ERROR = 3, OFF = 4 };

}  // namespace Tavrel
