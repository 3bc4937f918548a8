/*
 * Fits a window size to the screen, and keeps the last size as two numbers in a text file.
 */
#include "platform/desktop/WindowPlacement.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace desktop {

WindowSize FitWithin(WindowSize wanted, WindowSize screen, int margin, int minimum) {
  const int roomW = std::max(minimum, screen.width - margin);
  const int roomH = std::max(minimum, screen.height - margin);
  // An unknown size on either side leaves the wish as it is and keeps zero out of the divisions
  // below.
  if (screen.width <= 0 || screen.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
  // For 540 x 960 on 1280 x 720 with a margin of 48, the room is 1232 x 672 and the scale 0.7,
  // which gives 378 x 672.
  const double scale = std::min({1.0, static_cast<double>(roomW) / wanted.width, static_cast<double>(roomH) / wanted.height});
  return {std::max(minimum, static_cast<int>(wanted.width * scale)), std::max(minimum, static_cast<int>(wanted.height * scale))};
}

std::optional<WindowSize> ReadRememberedSize(const std::string& file) {
  std::ifstream in(file);
  WindowSize size;
  if (!(in >> size.width >> size.height)) return std::nullopt;
  constexpr int kLargest = 16384;
  if (size.width < 64 || size.height < 64 || size.width > kLargest || size.height > kLargest) return std::nullopt;
  return size;
}

bool RememberSize(const std::string& file, WindowSize size) {
  std::error_code ec;
  const std::filesystem::path path(file);
  // A failure here is not checked at once: the write below then fails, and `ec` gives the reason.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Written beside the old file and renamed over it, so a failed write leaves the old size in
  // place.
  const std::filesystem::path temporary = path.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << size.width << ' ' << size.height << '\n';
    if (!out.flush()) {
      engine::Log::Warning("Desktop: could not keep the window's size in " + file + " (" +
                           (ec ? ec.message() : std::string("write failed")) + ")");
      return false;
    }
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    engine::Log::Warning("Desktop: could not keep the window's size in " + file + ": " + ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace desktop
