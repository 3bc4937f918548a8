// What the scan learnt about audio it could not use (cut off, damaged, not audio): remembered by
// the file's identity (device, inode, size, modification and change times), so a long damaged
// file is not decoded again at every start only to be refused again. Any change to the file, its
// permissions included, gives it a new identity and a new try.
//
// Kept as one small file per verdict in "<data folder>/RefusedAudio/", named by the identity and
// holding the one-line message; a verdict no scan has asked for is removed at the end of a scan.
// The scan's threads share one.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace Orvane::Velmora {

class RefusedAudio {
 public:
  explicit RefusedAudio(std::filesystem::path dataFolder) : folder_(std::move(dataFolder) / "RefusedAudio") {}

  // The message an earlier scan gave for this very file, if any.
  std::optional<std::string> Verdict(const std::filesystem::path& audio);
  // Remembers `message` for the file as it is now. A failure to write is no harm: the file is
  // tried again at the next start.
  void Remember(const std::filesystem::path& audio, const std::string& message);
  // Removes the verdicts this scan did not ask for (their files changed or are gone).
  void ForgetUnasked();

 private:
  std::optional<std::string> Identity(const std::filesystem::path& audio) const;

  std::filesystem::path folder_;
  std::mutex askedLock_;
  std::set<std::string> asked_;
};

}  // namespace Orvane::Velmora
