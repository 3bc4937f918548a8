#include "app/Options.h"

#include <charconv>

namespace {

bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseDouble(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

const char* UsageText() {
  return R"(usage: velmora [options]

Plays Velmora. Without --headless it opens a window (SDL2 + OpenGL) with sound.

  --headless          run without a window or audio device (deterministic 60 fps clock)
  --autoplay          the autoplay driver plays the level through the player's own input
                      (headless: until the result screen shows, then prints one JSON line)
  --song ID           song to play, by catalogue ID (default: the stored target song)
  --colorset ID       catcher colour set (default: the stored selection)
  --miss-at N         autoplay meets the N-th chip (from 1) with the wrong colour
  --continue          autoplay presses continue on the second-chance panel
  --prefs PATH        preferences file (default: $VELMORA_PREFS, else <data folder>/prefs.json)
  --song-dir DIR      also take songs from the subfolders of DIR (repeatable); <data folder>/Songs
                      is always scanned (see docs/songs.md)
  --max-seconds S     headless: give up after S seconds of game time (default 900)
  --fps N             headless frame rate (default 60)
  -h, --help          this text

Environment: VELMORA_DATA_DIR (data folder), VELMORA_PREFS (preferences file),
VELMORA_ASSETS (extra asset folder searched first).
)";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error,
                                    const ExtraArgument& extra) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value (see --help)";
        return nullptr;
      }
      return &args[++i];
    };
    auto intValue = [&](const char* name, auto& slot) -> bool {
      const std::string* v = value(name);
      int n = 0;
      if (!v) return false;
      if (!ParseInt(*v, n)) {
        error = std::string(name) + " expects a whole number, not '" + *v + "'";
        return false;
      }
      slot = n;
      return true;
    };
    auto doubleValue = [&](const char* name, double& slot) -> bool {
      const std::string* v = value(name);
      if (!v) return false;
      if (!ParseDouble(*v, slot) || slot < 0) {
        error = std::string(name) + " expects a non-negative number, not '" + *v + "'";
        return false;
      }
      return true;
    };
    if (a == "-h" || a == "--help") o.help = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--continue") o.pressContinue = true;
    else if (a == "--song") { if (!intValue("--song", o.song)) return std::nullopt; }
    else if (a == "--colorset") { if (!intValue("--colorset", o.colorSet)) return std::nullopt; }
    else if (a == "--miss-at") {
      if (!intValue("--miss-at", o.missAt)) return std::nullopt;
      if (*o.missAt < 1) { error = "--miss-at counts chips from 1"; return std::nullopt; }
    }
    else if (a == "--fps") {
      if (!intValue("--fps", o.fps)) return std::nullopt;
      if (o.fps < 10 || o.fps > 1000) { error = "--fps must lie between 10 and 1000"; return std::nullopt; }
    }
    else if (a == "--prefs") { const std::string* v = value("--prefs"); if (!v) return std::nullopt; o.prefs = *v; }
    else if (a == "--song-dir") { const std::string* v = value("--song-dir"); if (!v) return std::nullopt; o.songDirs.push_back(*v); }
    else if (a == "--max-seconds") { if (!doubleValue("--max-seconds", o.maxSeconds)) return std::nullopt; }
    else if (extra && extra(args, i, &error)) {
      if (!error.empty()) return std::nullopt;
    } else {
      if (!error.empty()) return std::nullopt;
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  return o;
}
