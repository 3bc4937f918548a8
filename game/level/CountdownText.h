// The second-chance countdown's number: a value shown as the nearest whole number without
// decimals, halves rounded away from zero (2.5 shows "3"), written without allocating because it
// runs on every fixed step while the countdown is open.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace level_text {

inline void WriteWholeNumber(float value, std::string& out) {
  // The countdown shows 0..6; the clamp only keeps a stray value from overflowing the conversion.
  const double clamped = std::isnan(value) ? 0.0 : std::clamp(static_cast<double>(value), -1e9, 1e9);
  const double rounded = std::round(clamped);  // halves away from zero
  // Something just below zero rounds to -0, which reads as plain "0" on screen.
  const long long whole = rounded == 0.0 ? 0 : static_cast<long long>(rounded);
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
  out.assign(digits, end);
}

}  // namespace level_text
