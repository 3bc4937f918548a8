#include "engine/storage/FileIo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {

namespace {

std::string Reason(int errorNumber) { return std::strerror(errorNumber); }

// Closes a descriptor when the scope ends, whatever path leaves it.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now and reports the close's own error, which for written files can be a lost write.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Makes the rename itself durable. Some file systems refuse fsync on a folder; the rename has
// still happened atomically, so that refusal is not a failure of the save.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& contents, std::string& error, int* errorNumber) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errorNumber) *errorNumber = errno;
    error = Reason(errno);
    return false;
  }
  contents.clear();
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errorNumber) *errorNumber = errno;
      error = Reason(errno);
      return false;
    }
    if (got == 0) return true;
    contents.append(buffer, static_cast<size_t>(got));
  }
}

GuardedRead ReadGuardedFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& contents) {
  GuardedRead read;
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    read.outcome = GuardedRead::Outcome::missing;
  } else if (ec) {
    read.outcome = GuardedRead::Outcome::statusUnknown;
    read.reason = ec.message();
  } else if (status.type() != std::filesystem::file_type::regular) {
    read.outcome = GuardedRead::Outcome::notRegular;
  } else if (const auto size = std::filesystem::file_size(file, ec); !ec && size > maxBytes) {
    read.outcome = GuardedRead::Outcome::tooLarge;
    read.size = size;
  } else if (!ReadWholeFile(file, contents, read.reason, &read.errorNumber)) {
    read.outcome = GuardedRead::Outcome::unreadable;
  }
  return read;
}

// A save replaces the file a link points at, never the link. Relative targets count from the
// link's folder.
std::filesystem::path WrittenPath(std::filesystem::path file) {
  for (int hop = 0; hop < 40; ++hop) {  // as many as the kernel follows
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))) return file;
    const std::filesystem::path target = std::filesystem::read_symlink(file, ec);
    if (ec) return file;
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return file;
}

std::string TemporaryNamePrefix(const std::filesystem::path& file) { return file.filename().string() + ".tmp-"; }

bool TemporaryFileMayBeInUse(const std::filesystem::path& file, const std::string& name) {
  const std::string prefix = TemporaryNamePrefix(file);
  if (name.rfind(prefix, 0) != 0) return false;
  const size_t dash = name.find('-', prefix.size());
  // A name without a pid was left by a game from before pids were added to them.
  if (dash == std::string::npos || dash == prefix.size()) return false;
  long long pid = 0;
  for (size_t i = prefix.size(); i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9' || pid > 1'000'000'000) return false;
    pid = pid * 10 + (name[i] - '0');
  }
  if (pid <= 0) return false;
  // Signal 0 checks only that the process exists; EPERM means it does, as another user's.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

namespace {

// The process's umask, read without changing it (umask() would, for a moment, for every thread).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  return 022;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& link, std::string_view contents, std::string& error,
                         NewFileAccess access) {
  const std::filesystem::path file = WrittenPath(link);
  const std::filesystem::path folder = file.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      error = "cannot create the folder " + folder.string() + ": " + ec.message();
      return false;
    }
  }

  // The writer's pid in the name tells a later start whether the file is a live save's or a leftover.
  std::string temporary = (folder / (TemporaryNamePrefix(file) + std::to_string(::getpid()) + "-XXXXXX")).string();
  Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.Get() < 0) {
    error = "cannot create a temporary file in " + (folder.empty() ? std::string(".") : folder.string()) + ": " +
            Reason(errno);
    return false;
  }

  auto fail = [&](const char* what) {
    const int code = errno;
    ::unlink(temporary.c_str());
    error = std::string(what) + " " + temporary + ": " + Reason(code);
    return false;
  };
  struct stat existing {};
  if (::stat(file.c_str(), &existing) == 0) {
    if (::fchmod(fd.Get(), existing.st_mode & 07777) != 0) return fail("cannot give the permissions of the file to");
  } else if (access == NewFileAccess::likeAnyNewFile && ::fchmod(fd.Get(), 0666 & ~CurrentUmask()) != 0) {
    return fail("cannot give the usual permissions to");
  }
  if (!WriteAllBytes(fd.Get(), contents)) return fail("cannot write");
  if (::fsync(fd.Get()) != 0) return fail("cannot flush");
  if (fd.Close() != 0) return fail("cannot close");
  if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("cannot rename over the file");
  SyncFolder(folder);
  return true;
}

namespace {

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// A name beside `file` that nothing uses yet, so a damaged file is never overwritten by another.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
  const std::string base = file.string() + ".corrupt-" + Timestamp();
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}

}  // namespace

bool MoveDamagedFileAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
  aside = FreeAsideName(file);
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (!ec) return true;
  error = "It could not be moved aside to " + aside.string() + " (" + ec.message() + ")";
  return false;
}

}  // namespace engine
