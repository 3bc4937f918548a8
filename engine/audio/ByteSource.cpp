/*
 * Reads bytes at absolute offsets from a caller's buffer or an open file, and lays a moving
 * position over either. ByteCursor keeps only that position and passes each read to its source,
 * advancing by what was really copied. A count shorter than asked is how the end or a failed read
 * shows.
 */
#include "engine/audio/ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

size_t MemoryBytes::ReadAt(int64_t offset, void* out, size_t count) const {
  // Checked first, so the subtraction below cannot wrap around.
  if (offset < 0 || offset >= Size()) return 0;
  const size_t n = std::min(count, bytes_.size() - static_cast<size_t>(offset));
  std::memcpy(out, bytes_.data() + offset, n);
  return n;
}

std::unique_ptr<FileBytes> FileBytes::Open(const std::filesystem::path& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ENOENT ? "cannot open: no such file (check the path)"
                            : std::string("cannot open for reading (") + std::strerror(errno) + "; check its permissions)";
    return nullptr;
  }
  struct stat st {};
  // Opening a directory read-only succeeds, so the type is checked here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "cannot open: not a regular file";
    return nullptr;
  }
  return std::unique_ptr<FileBytes>(new FileBytes(fd, static_cast<int64_t>(st.st_size)));
}

FileBytes::~FileBytes() { ::close(fd_); }

size_t FileBytes::ReadAt(int64_t offset, void* out, size_t count) const {
  size_t done = 0;
  auto* dst = static_cast<uint8_t*>(out);
  while (done < count) {
    const ssize_t n = ::pread(fd_, dst + done, count - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    // A signal interrupted the read before any byte arrived, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t ByteCursor::Read(void* out, size_t count) {
  const size_t n = bytes_->ReadAt(position_, out, count);
  position_ += static_cast<int64_t>(n);
  return n;
}

bool ByteCursor::Seek(int64_t offset, int whence) {
  const int64_t base = whence == SEEK_CUR ? position_ : whence == SEEK_END ? bytes_->Size() : 0;
  // Only the start is a limit: with 100 bytes, SEEK_END and -10 gives 90, while +10 gives 110,
  // where reads return 0.
  if (base + offset < 0) return false;
  position_ = base + offset;
  return true;
}

}  // namespace engine
