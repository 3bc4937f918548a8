/*
 * Stores refusal messages and looks them up again, each in a file whose name is built from the
 * audio file's stat fields. Verdict and Remember both get that name from Identity and add it to
 * asked_ under the lock. ForgetUnasked deletes what asked_ does not hold, so it has to run after
 * the scan's lookups. Failures are not reported: they leave the audio without a verdict.
 */
#include "game/songs/RefusedAudio.h"

#include <sys/stat.h>

#include "engine/core/Printable.h"
#include "engine/storage/FileIo.h"

namespace Orvane::Velmora {

namespace fs = std::filesystem;

namespace {

// Far more than one message; a larger file is not one of ours.
constexpr uintmax_t kLargestVerdictBytes = 4096;

}  // namespace

// Device 8, inode 12, 900 bytes, modified at 100 s 5 ns and changed at 100 s 7 ns give
// "8-12-900-100.5-100.7".
std::optional<std::string> RefusedAudio::Identity(const fs::path& audio) const {
  struct stat st {};
  if (::stat(audio.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const auto number = [](auto value) { return std::to_string(static_cast<long long>(value)); };
  return number(st.st_dev) + "-" + number(st.st_ino) + "-" + number(st.st_size) + "-" + number(st.st_mtim.tv_sec) + "." +
         number(st.st_mtim.tv_nsec) + "-" + number(st.st_ctim.tv_sec) + "." + number(st.st_ctim.tv_nsec);
}

std::optional<std::string> RefusedAudio::Verdict(const fs::path& audio) {
  const auto identity = Identity(audio);
  if (!identity) return std::nullopt;
  {
    const std::lock_guard lock(askedLock_);
    // Entered even when no verdict is found; the lock ends before the disk is touched.
    asked_.insert(*identity);
  }
  const fs::path file = folder_ / *identity;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kLargestVerdictBytes) return std::nullopt;
  std::string text, error;
  if (!engine::ReadWholeFile(file, text, error) || text.empty()) return std::nullopt;
  if (text.back() == '\n') text.pop_back();
  return engine::PrintableLine(text);
}

void RefusedAudio::Remember(const fs::path& audio, const std::string& message) {
  const auto identity = Identity(audio);
  if (!identity) return;
  {
    const std::lock_guard lock(askedLock_);
    asked_.insert(*identity);
  }
  std::string error;
  engine::WriteFileAtomically(folder_ / *identity, engine::PrintableLine(message) + "\n", error);
}

void RefusedAudio::ForgetUnasked() {
  const std::lock_guard lock(askedLock_);
  std::error_code ec;
  // A missing folder sets ec, which ends the loop instead of throwing.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A temporary file of a save under way is the writer's own.
    if (name.find(".tmp-") != std::string::npos || asked_.count(name)) continue;
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

}  // namespace Orvane::Velmora
