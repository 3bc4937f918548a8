// A song folder written whole or not at all: its files are written into a hidden staging folder
// beside it and moved into place only when every one of them is complete, so an import or chart
// that is killed half way leaves no cut audio and no chart naming audio that is not there.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace music::import {

class StagedFolder {
 public:
  // Makes the staging folder for `target` (which may exist already, e.g. the folder of the chart
  // being imported); false with `error` naming the folder when it cannot be made. Staging folders
  // left by a run that was killed are removed.
  bool Open(const std::filesystem::path& target, std::string& error);
  // Where to write the folder's files.
  const std::filesystem::path& Path() const { return staging_; }
  // Moves everything written into `target`: the whole folder when `target` did not exist, else
  // file by file, `lastFile` last (the chart, so it never names a file that has not arrived).
  bool Commit(const std::string& lastFile, std::string& error);
  // An uncommitted staging folder is removed.
  ~StagedFolder();

 private:
  std::filesystem::path target_, staging_;
  bool committed_ = false;
};

// Copies `from` to `to` a block at a time (bounded memory at any length); `progress` gets the
// bytes copied and the total. False with `error` naming the file that failed.
bool CopyFileInBlocks(const std::filesystem::path& from, const std::filesystem::path& to,
                      const std::function<void(unsigned long long done, unsigned long long total)>& progress,
                      std::string& error);

}  // namespace music::import
