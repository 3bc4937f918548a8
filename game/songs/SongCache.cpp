/*
 * Turns the way a chart is made and its source files into one 64-bit hash, whose hex form names a
 * folder under the data folder. MadeChartFolder mixes `how` first and then each source through
 * MixFile, so the order of the sources counts. The folder is only named here, not created.
 */
#include "game/songs/SongCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Orvane::Velmora {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;
constexpr size_t kBlockBytes = 64 * 1024;

// FNV-1a: the xor comes before the multiplication, and swapping them would change every key.
void Mix(uint64_t& hash, const void* bytes, size_t count) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < count; ++i) hash = (hash ^ p[i]) * kFnvPrime;
}

template <class T>
void MixValue(uint64_t& hash, T value) {
  Mix(hash, &value, sizeof value);
}

bool MixFile(uint64_t& hash, const fs::path& file, std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    // Built before the close, which could overwrite errno.
    error = file.string() + ": cannot be read (" + std::strerror(errno) + ")";
    if (fd >= 0) ::close(fd);
    return false;
  }
  const std::string name = file.filename().string();
  // The terminating zero is mixed in too, so a name cannot run into the bytes after it.
  Mix(hash, name.data(), name.size() + 1);
  MixValue(hash, static_cast<int64_t>(st.st_size));
  MixValue(hash, static_cast<int64_t>(st.st_mtim.tv_sec));
  MixValue(hash, static_cast<int64_t>(st.st_mtim.tv_nsec));
  std::array<unsigned char, kBlockBytes> block{};
  const off_t size = st.st_size;
  const off_t blockSize = static_cast<off_t>(kBlockBytes);
  // For 200000 bytes the blocks start at 0, 100000 and 134464; a file under one block is read from
  // 0, from its middle and from 0 again.
  for (const off_t at : {off_t{0}, size / 2, size > blockSize ? size - blockSize : off_t{0}}) {
    const ssize_t n = ::pread(fd, block.data(), block.size(), at);
    if (n > 0) Mix(hash, block.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

fs::path MadeChartFolder(const fs::path& dataFolder, const std::string& how, const std::vector<fs::path>& sources, std::string& error) {
  uint64_t hash = kFnvOffset;
  Mix(hash, how.data(), how.size() + 1);
  for (const fs::path& file : sources)
    if (!MixFile(hash, file, error)) return {};
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
  return dataFolder / kSongCacheFolder / key;
}

}  // namespace Orvane::Velmora
