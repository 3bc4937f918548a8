// Command-line reading shared by the benchmarks.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace bench {

// Reads `text` (the value of `flag`) as a whole number from 1 to `max`; on anything else says so on
// standard error, naming the program and the flag, and returns false.
inline bool ParsePositive(const char* program, const char* flag, const char* text, long max, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (!text[0] || *end || value <= 0 || value > max) {
    std::fprintf(stderr, "%s: %s needs a whole number from 1 to %ld, got '%s'\n", program, flag, max, text);
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

}  // namespace bench
