// The two complete preference contents that test_helper_prefs_writer's save loop alternates between,
// shared with the test that kills it: after a kill the file must equal one of them exactly.
#pragma once

#include <map>
#include <string>

namespace testing_support {

// Different keys and values in each version, so any mix of the two is detected.
inline std::map<std::string, int> SaveLoopVersion(int version, int keyCount) {
  std::map<std::string, int> values;
  for (int i = 0; i < keyCount; ++i) {
    if (version == 0)
      values["a" + std::to_string(i)] = i;
    else
      values["version-b \"quoted\" key " + std::to_string(i)] = -i - 1;
  }
  return values;
}

}  // namespace testing_support
