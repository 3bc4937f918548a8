// The two complete preference contents that test_helper_prefs_writer's save loop alternates between,
// shared with the test that kills it: after a kill the file must equal one of them exactly.
#pragma once

#include <map>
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

}  // namespace testing_support
