// The game's command line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool help = false;
  bool headless = false;
  bool autoplay = false;
  std::optional<int> song;
  std::optional<int> colorSet;
  std::optional<int> missAt;
  bool pressContinue = false;
  std::optional<std::string> prefs;
  double maxSeconds = 900;
  int fps = 60;
  bool renderAudio = false;  // headless: decode and mix the sound too (otherwise only its clock runs)
  std::optional<std::string> syncReport;  // write road and heard song time per frame here
  std::optional<int> audioOffsetMs;       // overrides the stored audio offset for this run
  // Hidden debug aids: a sleep of `ms` on the frame thread `atSeconds` after the level starts, and
  // a slow frame of this many milliseconds every second.
  struct Sleep {
    double atSeconds;
    int ms;
  };
  std::vector<Sleep> debugSleeps;
  int debugSlowFrameMs = 0;
};

// Offered every argument the game does not know (the desktop backend's window flags); returns
// false when it does not know it either, and sets *error for a known flag with a bad value.
using ExtraArgument = std::function<bool(const std::vector<std::string>& args, size_t& i, std::string* error)>;

// Parses argv; on a bad argument returns nothing and puts the reason in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error,
                                    const ExtraArgument& extra = {});

const char* UsageText();
