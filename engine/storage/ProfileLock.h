// One game at a time on a profile: a lock (flock) on a file beside the preferences, held for the
// whole run. Two games writing the same profile would each save their own snapshot over the
// other's, and one of them loses what was played; the second game learns the profile is taken and
// runs without saving, so the first keeps everything. The lock goes with the process, however it
// ends: a crashed game never leaves the profile taken.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class ProfileLock {
 public:
  // Takes the lock of the profile whose preferences are `preferencesFile` (its folder is made if
  // need be). Null with `heldElsewhere` and `message` when another process holds it. Also null,
  // quietly, when the lock file cannot be made: that folder cannot take the preferences either,
  // and their save reports it.
  static std::unique_ptr<ProfileLock> Take(const std::filesystem::path& preferencesFile, bool& heldElsewhere, std::string& message);
  static std::filesystem::path FileFor(const std::filesystem::path& preferencesFile);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

 private:
  explicit ProfileLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
