/*
 * Turns a song title and a time into the path of a saved replay. It only builds the path and
 * creates no folder or file.
 */
#include "game/replay/SavedReplayName.h"

namespace {
constexpr size_t kMaxTitleChars = 60;

bool Kept(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
         c == '_';
}
}  // namespace

// Works byte by byte, so a two-byte UTF-8 letter gives a single '_': "Año 7/8" becomes "A_o 7_8".
// The ends are trimmed after the cut, so a long title may end up under 60.
std::string SafeFileTitle(const std::string& title) {
  std::string safe;
  for (unsigned char c : title) {
    if (safe.size() >= kMaxTitleChars) break;
    if (Kept(c))
      safe += static_cast<char>(c);
    else if (safe.empty() || safe.back() != '_')
      safe += '_';
  }
  // No name starts or ends with a space or stands for a folder; an empty one says what it is.
  while (!safe.empty() && (safe.back() == ' ' || safe.back() == '_')) safe.pop_back();
  while (!safe.empty() && (safe.front() == ' ' || safe.front() == '_')) safe.erase(safe.begin());
  return safe.empty() ? "song" : safe;
}

std::filesystem::path SavedReplayFile(const std::filesystem::path& dataFolder, const std::string& title, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // The stamp takes 19 characters and its closing null.
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H-%M-%S", &local);
  return dataFolder / "Replays" / "saved" / (SafeFileTitle(title) + " " + stamp + ".replay.json");
}
