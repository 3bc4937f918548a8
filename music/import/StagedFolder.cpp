/*
 * Builds a folder under a temporary name, then renames it, or its files, into the target. Opening
 * clears leftovers of dead processes and makes a staging folder whose name carries the process id
 * and a running number. The caller fills that folder, for which the block copy can be used, and
 * then commits. The destructor removes the staging folder unless the commit succeeded, so an early
 * return needs no cleanup of its own.
 */
#include "music/import/StagedFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace music::import {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPartialTag = ".partial-";

// The hidden name a staging folder of `target` takes for process `pid`: hidden names are no songs,
// so a scan never lists one.
std::string StagingPrefix(const fs::path& target) { return "." + target.filename().string() + kPartialTag; }

// Staging folders of processes that are gone are what a killed run left behind.
void RemoveAbandoned(const fs::path& where, const std::string& prefix) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(where, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string pidText = name.substr(prefix.size());
    char* end = nullptr;
    // After the prefix comes the process id, then a dash and a number: "4121-0" parses as 4121 and
    // stops at the dash. Names without a positive id in that form are not staging folders and are
    // left alone.
    const long pid = std::strtol(pidText.c_str(), &end, 10);
    if (pidText.empty() || (*end != '\0' && *end != '-') || pid <= 0) continue;
    // Signal 0 sends nothing and only tests whether the process exists. Failures other than ESRCH,
    // such as lacking permission, do not prove it is gone, so its folder is kept.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    fs::remove_all(entry.path(), ignored);
  }
}

}  // namespace

bool StagedFolder::Open(const fs::path& target, std::string& error) {
  // A path ending in a slash has an empty file name; its parent is the same folder without the
  // slash, which gives a name to build the prefix from.
  target_ = target.filename().empty() ? target.parent_path() : target;
  std::error_code ec;
  const bool exists = fs::is_directory(target_, ec);
  // Inside an existing folder, or beside a new one: the same file system, so the moves are renames.
  const fs::path where = exists ? target_ : (target_.parent_path().empty() ? fs::path(".") : target_.parent_path());
  fs::create_directories(where, ec);
  if (ec) {
    error = where.string() + ": cannot make the folder: " + ec.message();
    return false;
  }
  const std::string prefix = exists ? std::string(".velmora") + kPartialTag : StagingPrefix(target_);
  RemoveAbandoned(where, prefix);
  // The process and a count of its own: two songs of one scan may be written at once.
  static std::atomic<unsigned> made{0};
  staging_ = where / (prefix + std::to_string(::getpid()) + "-" + std::to_string(made++));
  fs::remove_all(staging_, ec);
  // Creating a directory that already exists returns false without setting an error, so both
  // results are tested.
  if (!fs::create_directory(staging_, ec) || ec) {
    error = staging_.string() + ": cannot make a staging folder: " + (ec ? ec.message() : "it is there already");
    // An empty path tells the destructor that there is nothing to remove.
    staging_.clear();
    return false;
  }
  return true;
}

bool StagedFolder::Commit(const std::string& lastFile, std::string& error) {
  std::error_code ec;
  // One rename brings a new folder into place complete, so no reader sees it half filled.
  if (!fs::exists(target_, ec)) {
    fs::rename(staging_, target_, ec);
    if (!ec) {
      committed_ = true;
      return true;
    }
    // Another writer put the same folder in place first: the files then move in one by one.
    if (!fs::is_directory(target_)) {
      error = target_.string() + ": cannot move the finished folder into place: " + ec.message();
      return false;
    }
  }
  // The names are collected first, so the folder is not changed while it is being listed.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(staging_, ec)) files.push_back(entry.path());
  std::stable_partition(files.begin(), files.end(), [&](const fs::path& f) { return f.filename() != lastFile; });
  for (const fs::path& file : files) {
    // A file of the same name in the target is replaced. If a later rename fails, the files
    // already moved stay there, and the destructor removes what is left in staging.
    fs::rename(file, target_ / file.filename(), ec);
    if (ec) {
      error = (target_ / file.filename()).string() + ": cannot put the new file in place: " + ec.message();
      return false;
    }
  }
  fs::remove_all(staging_, ec);
  committed_ = true;
  return true;
}

StagedFolder::~StagedFolder() {
  if (committed_ || staging_.empty()) return;
  std::error_code ignored;
  fs::remove_all(staging_, ignored);
}

bool CopyFileInBlocks(const fs::path& from, const fs::path& to,
                      const std::function<void(unsigned long long done, unsigned long long total)>& progress, std::string& error) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = from.string() + ": cannot open for reading (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  ::fstat(in, &st);
  // An existing destination is emptied at once, and a copy that fails later leaves a partial file
  // behind.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    error = to.string() + ": cannot create (" + std::strerror(errno) + ")";
    ::close(in);
    return false;
  }
  const unsigned long long total = static_cast<unsigned long long>(st.st_size);
  std::vector<char> block(1 << 20);
  unsigned long long done = 0;
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, block.data(), block.size());
    // A signal can interrupt a read or a write before any data has moved; the call is then simply
    // repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = from.string() + ": read failed (" + std::strerror(errno) + ")";
      ok = false;
      break;
    }
    if (n == 0) break;
    // A write may take fewer bytes than asked, so it goes on from where the last one stopped until
    // the block is out.
    for (ssize_t written = 0; written < n;) {
      const ssize_t w = ::write(out, block.data() + written, static_cast<size_t>(n - written));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        error = to.string() + ": write failed (" + std::strerror(errno) + "; is the disk full?)";
        ok = false;
        break;
      }
      written += w;
    }
    if (!ok) break;
    done += static_cast<unsigned long long>(n);
    if (progress) progress(done, total);
  }
  ::close(in);
  // Some file systems report a failed write only on closing, so this result counts too. An earlier
  // error keeps its own message.
  if (::close(out) != 0 && ok) {
    error = to.string() + ": write failed (" + std::strerror(errno) + ")";
    ok = false;
  }
  return ok;
}

}  // namespace music::import
