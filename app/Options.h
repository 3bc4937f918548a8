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
  std::vector<std::string> songDirs;  // extra folders of the player's songs
  double maxSeconds = 900;
  int fps = 60;
};

// Offered every argument the game does not know (the desktop backend's window flags); returns
// false when it does not know it either, and sets *error for a known flag with a bad value.
using ExtraArgument = std::function<bool(const std::vector<std::string>& args, size_t& i, std::string* error)>;

// Parses argv; on a bad argument returns nothing and puts the reason in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error,
                                    const ExtraArgument& extra = {});

const char* UsageText();
