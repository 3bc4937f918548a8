#include "app/Options.h"

#include <algorithm>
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

// "200@20,1000@40": 200 ms at 20 s, 1000 ms at 40 s.
bool ParseSleeps(const std::string& text, std::vector<Options::Sleep>& out) {
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    const size_t at = item.find('@');
    int ms = 0;
    double seconds = 0;
    if (at == std::string::npos || !ParseInt(item.substr(0, at), ms) || ms <= 0 ||
        !ParseDouble(item.substr(at + 1), seconds) || seconds < 0)
      return false;
    out.push_back({seconds, ms});
    start = comma + 1;
  }
  return !out.empty();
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
  --max-seconds S     headless: give up after S seconds of game time (default 900)
  --fps N             headless frame rate (default 60)
  --audio-offset MS   the sound comes MS milliseconds late on this machine (overrides the stored
                      calibration for this run; negative when it comes early)
  --sync-report FILE  with --autoplay: write per frame the song time the road shows and the one
                      heard, and print mean, p99 and max of their difference at the end
  --render-audio      headless: decode and mix the sound as well (by default only the music's
                      clock advances, exactly as mixing would move it; scores are the same)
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
    else if (a == "--render-audio") o.renderAudio = true;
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
    else if (a == "--max-seconds") { if (!doubleValue("--max-seconds", o.maxSeconds)) return std::nullopt; }
    else if (a == "--audio-offset") { if (!intValue("--audio-offset", o.audioOffsetMs)) return std::nullopt; }
    else if (a == "--sync-report") {
      const std::string* v = value("--sync-report");
      if (!v) return std::nullopt;
      o.syncReport = *v;
    }
    // Debug aids, not in --help: --debug-sleep MS@SECONDS[,MS@SECONDS...], --debug-slow-frame MS.
    else if (a == "--debug-sleep") {
      const std::string* v = value("--debug-sleep");
      if (!v || !ParseSleeps(*v, o.debugSleeps)) {
        if (v) error = "--debug-sleep expects MS@SECONDS[,MS@SECONDS...], not '" + *v + "'";
        return std::nullopt;
      }
    }
    else if (a == "--debug-slow-frame") { if (!intValue("--debug-slow-frame", o.debugSlowFrameMs)) return std::nullopt; }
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
