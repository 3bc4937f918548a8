#include "game/services/TavrelFileManager.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace Tavrel {

namespace {
std::string ReadWholeFile(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::is_directory(file, error))
    throw std::runtime_error("cannot read witness file " + file.string() + ": it is a folder, not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open witness file " + file.string() + ": " + std::strerror(errno));
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error("cannot read witness file " + file.string() + ": read error");
  return text;
}

// Only a line feed separates entries; nothing is trimmed, so n = line feeds + 1.
std::vector<std::string> SplitAtLineFeeds(const std::string& text) {
  std::vector<std::string> entries;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      entries.push_back(text.substr(start));
      return entries;
    }
    entries.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// A folder is not a file: an empty entry names the data folder itself and so counts as missing.
bool IsFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}
}  // namespace

void TavrelFileManager::ReadBundleFileList(const std::filesystem::path& witnessFile,
                                           const std::filesystem::path& dataFolder, float& ratio,
                                           std::vector<std::string>& missing_file) {
  const std::vector<std::string> entries = SplitAtLineFeeds(ReadWholeFile(witnessFile));
  // Plain text concatenation, as the entries are written relative to "<data folder>/".
  const std::string base = dataFolder.string() + "/";
  std::vector<std::string> missing;
  int found = 0;
  for (const std::string& entry : entries) {
    if (IsFile(base + entry)) {
      engine::Log::Info(entry + " found.");
      ++found;
    } else {
      engine::Log::Info(entry + " not found");
      missing.push_back(entry);
    }
  }
  ratio = static_cast<float>(found) / static_cast<float>(entries.size()) * 100.0f;
  missing_file = std::move(missing);
}

}  // namespace Tavrel
