// The game's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

struct Options {
  bool headless = false;
  bool autoplay = false;
  bool verbose = false;
  std::optional<int> song;
  std::optional<int> colorSet;
  std::optional<int> missAt;
  bool pressContinue = false;
  std::optional<int> pauseAt;
  std::optional<std::string> prefs;
  // Another game holds the profile: wait for it to close before starting, rather than running
  // without saving.
  bool waitForProfile = false;
  std::vector<std::string> songDirs;  // extra folders of the player's songs
  std::optional<std::string> script;  // a UI script to run from the menu (docs/ui-scripts.md)
  bool dumpUi = false;                 // print the visible widgets as JSON when the script ends
  double maxSeconds = 900;
  int fps = 60;
  bool renderAudio = false;  // headless: decode and mix the sound too (otherwise only its clock runs)
  std::optional<std::string> syncReport;  // write road and heard song time per frame here
  std::optional<int> audioOffsetMs;       // overrides the stored audio offset for this run
  std::optional<std::string> replay;        // a kept run to play again (docs/replays.md)
  std::optional<std::string> recordReplay;  // keep this run as a replay here
  // Practice of a section (docs/practice.md): song seconds from and to, speed 0.5..1 in 0.05 steps;
  // headless runs end after practiceLoops loops.
  std::optional<double> practiceFrom;
  std::optional<double> practiceTo;
  double practiceSpeed = 1.0;
  int practiceLoops = 1;
  std::optional<std::string> recordAudio;  // headless with --render-audio: the mixed output as WAV
  // Hidden debug aids: a sleep of `ms` on the frame thread `atSeconds` after the level starts, and
  // a slow frame of this many milliseconds every second.
  struct Sleep {
    double atSeconds;
    int ms;
  };
  std::vector<Sleep> debugSleeps;
  int debugSlowFrameMs = 0;
};

// What `velmora --help` says first and last.
extern const char* const kGameDescription;
extern const char* const kGameFooter;

// Puts the game's options on `app`; parsing fills `options`.
void AddGameOptions(CLI::App& app, Options& options);
