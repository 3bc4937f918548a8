// The two complete preference contents that test_helper_prefs_writer's save loop alternates between,
// shared with the test that kills it: after a kill the file must equal one of them exactly.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace testing_support {

// Different keys and values in each version, so any mix of the two is detected.
inline std::map<std::string, int> SaveLoopVersion(int version, int keyCount) {
  std::map<std::string, int> values;
  // Keys are built with append rather than operator+ on a literal: GCC 12's -Wrestrict misfires
  // on the latter in optimised builds.
  const std::string prefix = version == 0 ? "a" : "version-b \"quoted\" key ";
  for (int i = 0; i < keyCount; ++i) {
    std::string key = prefix;
    key.append(std::to_string(i));
    values[key] = version == 0 ? i : -i - 1;
  }
  return values;
}

// The play helper's step `step`, made `madeAtMillis` after the test's clock base. "Step" comes first
// and tells which step a file holds; "Rotating<n>" holds the last step with step % kPlayRotation == n.
// The writer may copy the values between two of a step's writes, so that step's own key may still
// hold its previous value; anything else out of place means a file mixing saves.
inline constexpr int kPlayRotation = 64;

template <class Set>
void PlayStep(int step, int madeAtMillis, Set&& set) {
  set("Step", step);
  set("Rotating" + std::to_string(step % kPlayRotation), step);
  set("MadeAt", madeAtMillis);
}

inline bool IsPlayStepSnapshot(const std::map<std::string, int>& values) {
  const auto found = values.find("Step");
  if (found == values.end()) return false;
  const int step = found->second;
  size_t expected = 1 + values.count("MadeAt");
  for (int n = 0; n < kPlayRotation; ++n) {
    const auto rotating = values.find("Rotating" + std::to_string(n));
    const int last = step - ((step - n) % kPlayRotation + kPlayRotation) % kPlayRotation;
    const bool current = n == step % kPlayRotation;
    if (rotating == values.end()) {
      if (last >= 0 && !(current && last - kPlayRotation < 0)) return false;
      continue;
    }
    ++expected;
    if (rotating->second != last && !(current && rotating->second == last - kPlayRotation)) return false;
  }
  return values.size() == expected;
}

}  // namespace testing_support
