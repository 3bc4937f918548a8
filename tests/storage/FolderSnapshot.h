// Every entry under a folder with its bytes (a folder's are empty) and its modification time: two
// snapshots are equal only when nothing in the folder was written, added or removed.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

namespace testing_support {

using FolderSnapshot = std::map<std::filesystem::path, std::pair<std::string, std::filesystem::file_time_type>>;

inline FolderSnapshot SnapshotOf(const std::filesystem::path& root) {
  FolderSnapshot entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    std::string bytes;
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    entries[entry.path()] = {std::move(bytes), std::filesystem::last_write_time(entry.path())};
  }
  return entries;
}

}  // namespace testing_support
