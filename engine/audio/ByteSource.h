// Random access to the bytes of an audio file, in memory or on disk, so the same checks and the
// same decoder serve a clip decoded from a buffer and a song streamed from its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int64_t Size() const = 0;
  // Copies up to `count` bytes from `offset` into `out`; fewer at the end (or on a read error).
  virtual size_t ReadAt(int64_t offset, void* out, size_t count) const = 0;
};

// Bytes owned by the caller; the span must outlive the source.
class MemoryBytes final : public ByteSource {
 public:
  explicit MemoryBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  size_t ReadAt(int64_t offset, void* out, size_t count) const override;

 private:
  std::span<const uint8_t> bytes_;
};

// A file opened for reading (positioned reads, so several readers may share nothing but the path).
class FileBytes final : public ByteSource {
 public:
  // Null with `error` set ("cannot open: ...") when the path is not a readable regular file.
  static std::unique_ptr<FileBytes> Open(const std::filesystem::path& path, std::string& error);
  ~FileBytes() override;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  int64_t Size() const override { return size_; }
  size_t ReadAt(int64_t offset, void* out, size_t count) const override;

 private:
  FileBytes(int fd, int64_t size) : fd_(fd), size_(size) {}
  int fd_;
  int64_t size_;
};

// A read position over a source, as the decoding libraries' stream callbacks want it.
class ByteCursor {
 public:
  explicit ByteCursor(std::shared_ptr<const ByteSource> bytes) : bytes_(std::move(bytes)) {}
  // Copies up to `count` bytes from the position on and moves past them; returns the count.
  size_t Read(void* out, size_t count);
  // whence is SEEK_SET, SEEK_CUR or SEEK_END; false (and no move) for a position before the start.
  bool Seek(int64_t offset, int whence);
  int64_t Tell() const { return position_; }
  int64_t Size() const { return bytes_->Size(); }

 private:
  std::shared_ptr<const ByteSource> bytes_;
  int64_t position_ = 0;
};

}  // namespace engine
