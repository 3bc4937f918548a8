/*
 * Claims a profile with a non-blocking exclusive flock on a sibling lock file; the returned object
 * owns the descriptor, and closing it releases the claim while the file itself stays on disk.
 */
#include "engine/storage/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::filesystem::path ProfileLock::FileFor(const std::filesystem::path& preferencesFile) {
  return preferencesFile.string() + ".lock";
}

std::unique_ptr<ProfileLock> ProfileLock::Take(const std::filesystem::path& preferencesFile, bool& heldElsewhere, std::string& message) {
  heldElsewhere = false;
  const std::filesystem::path file = FileFor(preferencesFile);
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // O_CLOEXEC matters because flock belongs to the open file: a program started by exec would
  // otherwise inherit the descriptor and could keep the profile locked after the game ends.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder that cannot take the lock cannot take the preferences either, and their save says so.
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read before close, which may change errno.
    const int why = errno;
    ::close(fd);
    if (why != EWOULDBLOCK) {
      message = file.string() + ": cannot lock the profile (" + std::strerror(why) + ")";
      return nullptr;
    }
    heldElsewhere = true;
    message = "another game is running on this profile (" + preferencesFile.string() +
              "): this one runs without saving, so what it plays is not kept; close the other to keep your progress";
    return nullptr;
  }
  return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

ProfileLock::~ProfileLock() { ::close(fd_); }

}  // namespace engine
