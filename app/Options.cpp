/*
 * Declares the game's switches on a CLI11 app and ties each to a field of Options. Registering
 * stores nothing from the command line: the bindings hold references to the Options object, which
 * must therefore live until parsing is over. Combinations that make no sense are refused during
 * parsing by needs and excludes, so the run code does not have to sort them out. An option that is
 * named by its string there must already be registered, which makes the order of the calls matter.
 */
#include "app/Options.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/cli/CommandLine.h"
#include "game/progress/SoundSettings.h"

using engine::cli::Number;

namespace {

// "200@20,1000@40": 200 ms at 20 s, 1000 ms at 40 s.
bool ParseSleeps(const std::string& text, std::vector<Options::Sleep>& out) {
  // Walks the text item by item. For "200@20,1000@40" the first comma is at 6, so the item is
  // "200@20" and the next start is 7; the second item ends at the text's end, 14, and start
  // becomes 15, which ends the loop.
  size_t start = 0;
  while (start <= text.size()) {
    // find gives npos when no comma is left; the min turns that into the end of the text, so the
    // last item needs no case of its own.
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    const size_t at = item.find('@');
    // An empty item has no '@' either, so an empty text, a doubled comma and a trailing comma are
    // all refused here.
    if (at == std::string::npos) return false;
    try {
      // stoi and stod stop quietly at the first character they cannot use. The used counts show
      // whether the whole part was a number: in "200x@20" the '@' is at 4 but only 3 characters
      // were read, so it is refused.
      size_t usedMs = 0, usedSeconds = 0;
      const int ms = std::stoi(item.substr(0, at), &usedMs);
      const double seconds = std::stod(item.substr(at + 1), &usedSeconds);
      if (usedMs != at || usedSeconds != item.size() - at - 1 || ms <= 0 || seconds < 0) return false;
      // Items before a bad one are already in `out` when false is returned, so the caller must not
      // use the list then.
      out.push_back({seconds, ms});
    } catch (const std::exception&) {
      // stoi and stod throw on text that is no number and on one out of range; both mean a
      // malformed item here.
      return false;
    }
    start = comma + 1;
  }
  return !out.empty();
}

}  // namespace

const char* const kGameDescription =
    "Plays Velmora. Without --headless it opens a window (SDL2 + OpenGL) with sound; without a display\n"
    "it says so and plays the headless demo.";

const char* const kGameFooter =
    "Environment: VELMORA_DATA_DIR (data folder), VELMORA_PREFS (preferences file),\n"
    "VELMORA_ASSETS (asset folders searched first, separated by ':').\n";

void AddGameOptions(CLI::App& app, Options& o) {
  // A later footer call replaces this one; main does that with a longer text built from
  // kGameFooter when there is no desktop backend.
  app.footer(kGameFooter);
  app.add_flag("--headless", o.headless, "run without a window or audio device (deterministic clock)");
  app.add_flag("--autoplay", o.autoplay,
               "the autoplay plays the level through the player's input\n"
               "(headless: to the result screen, then one JSON line)");
  // Stored through a function into a std::optional, so that a switch left out stays empty and can
  // be told from a given 0, which is a valid ID. The other optional settings below work the same
  // way.
  app.add_option_function<int>("--song", [&o](const int& id) { o.song = id; },
                               "song to play, by catalogue ID (default: the stored target song)")
      ->check(Number(0));
  app.add_option_function<int>("--colorset", [&o](const int& id) { o.colorSet = id; },
                               "catcher colour set (default: the stored selection)")
      ->check(Number(0));
  app.add_option_function<int>("--miss-at", [&o](const int& n) { o.missAt = n; },
                               "autoplay meets the N-th chip (counted from 1) with the wrong colour")
      ->check(Number(1));
  app.add_option_function<int>("--pause-at", [&o](const int& n) { o.pauseAt = n; },
                               "autoplay pauses the level (P) once N chips have been met, and resumes\n"
                               "it with P again 60 frames later")
      ->check(Number(1));
  app.add_flag("--continue", o.pressContinue, "autoplay presses continue on the second-chance panel");
  app.add_option_function<std::string>("--prefs", [&o](const std::string& path) { o.prefs = path; },
                                       "preferences file (default: $VELMORA_PREFS, else <data folder>/prefs.json)")
      ->type_name("PATH");
  app.add_flag("--wait-for-profile", o.waitForProfile,
               "when another game is running on the profile, wait for it to close before starting\n"
               "(otherwise: headless runs without saving; a window asks)");
  // Each --song-dir takes exactly one folder, so a following argument is not swallowed; TakeAll
  // gathers the repeats into the list instead of refusing them.
  app.add_option("--song-dir", o.songDirs,
                 "also take songs from the subfolders of DIR (repeatable);\n<data folder>/Songs is always scanned (docs/songs.md)")
      ->type_name("DIR")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // The option's pointer is kept because later options refer to it in their needs and excludes.
  auto* script = app.add_option_function<std::string>("--script", [&o](const std::string& path) { o.script = path; },
                                                      "run a UI script from the menu: waits, keys, clicks, drags,\n"
                                                      "fingers, a level played by the autoplay, checks\n"
                                                      "(docs/ui-scripts.md); headless: ends when it does")
                      ->type_name("FILE");
  app.add_flag("--dump-ui", o.dumpUi, "print the visible widgets (paths, texts, states) as JSON when the script ends")
      ->needs(script);
  // A script starts on the menu and plays a level with its own steps.
  script->excludes("--autoplay")->excludes("--song");
  // Counted in game time, not wall time: a script run turns it into frames by multiplying with
  // --fps, so the defaults give 900 * 60 = 54000 frames.
  app.add_option("--max-seconds", o.maxSeconds, "headless: give up after S seconds of game time")
      ->check(Number(0.0))
      ->capture_default_str();
  // The lower bound also keeps the rate off zero, since a frame's length is worked out as 1 / fps.
  app.add_option("--fps", o.fps, "headless frame rate")->check(Number(10, 1000))->capture_default_str();
  app.add_flag("--render-audio", o.renderAudio,
               "headless: decode and mix the sound as well (otherwise only the music's clock runs,\n"
               "exactly as mixing would move it; the results are the same)");
  // The range is the same on both sides of zero and comes from SoundSettings, so the command line
  // takes no offset beyond that limit.
  app.add_option_function<int>("--audio-offset", [&o](const int& ms) { o.audioOffsetMs = ms; },
                               "the sound comes MS milliseconds late on this machine (negative: early);\n"
                               "overrides the stored calibration for this run")
      ->type_name("MS")
      ->check(Number(-Orvane::Velmora::SoundSettings::kMaxOffsetMs, Orvane::Velmora::SoundSettings::kMaxOffsetMs));
  // Needing --autoplay also rules out --script and --replay, as both exclude it.
  app.add_option_function<std::string>("--sync-report", [&o](const std::string& path) { o.syncReport = path; },
                                       "with --autoplay: write per frame the song time the road shows and\n"
                                       "the one heard, and print mean, p99 and max of their difference")
      ->type_name("FILE")
      ->needs("--autoplay");
  auto* replay = app.add_option_function<std::string>("--replay", [&o](const std::string& path) { o.replay = path; },
                                                      "play a kept run again: the same road, catches, misses, score\n"
                                                      "and stars, at the run's own frame times (headless: whatever --fps\n"
                                                      "says), then the run's JSON line (docs/replays.md)")
                      ->type_name("FILE");
  // A replay brings its own song, colour set, audio offset and preferences, and ReplayRun::Load
  // writes them over these fields, so a value given by hand would be lost without a word. The
  // autoplay's switches are excluded because the input comes from the recording.
  replay->excludes(script)->excludes("--autoplay")->excludes("--song")->excludes("--colorset");
  replay->excludes("--miss-at")->excludes("--pause-at")->excludes("--continue")->excludes("--audio-offset")->excludes("--prefs");
  app.add_option_function<std::string>("--record-replay", [&o](const std::string& path) { o.recordReplay = path; },
                                       "keep the level played from the command line (--song or --autoplay)\n"
                                       "as a replay in FILE")
      ->type_name("FILE")
      ->excludes(script)
      ->excludes(replay);
  auto* practiceFrom = app.add_option_function<double>("--practice-from", [&o](const double& s) { o.practiceFrom = s; },
                                                      "practise the song from S seconds (with --practice-to): the section\n"
                                                      "loops at --practice-speed and nothing of it is stored")
                            ->type_name("S")
                            ->check(Number(0.0));
  auto* practiceTo = app.add_option_function<double>("--practice-to", [&o](const double& s) { o.practiceTo = s; },
                                                    "where each practice loop ends, in song seconds")
                          ->type_name("S")
                          ->check(Number(0.0));
  // Each end needs the other, so practiceFrom and practiceTo are either both set or both empty
  // after parsing.
  practiceFrom->needs(practiceTo);
  practiceTo->needs(practiceFrom);
  app.add_option("--practice-speed", o.practiceSpeed, "speed of the practice: 0.5 to 1 in steps of 0.05 (the nearest step is taken)")
      ->type_name("X")
      ->check(Number(0.5, 1.0))
      ->needs(practiceFrom)
      ->capture_default_str();
  // Like the speed, it hangs on --practice-from alone, which brings --practice-to with it.
  app.add_option("--practice-loops", o.practiceLoops, "headless: end the practice after N loops")
      ->type_name("N")
      ->check(Number(1, 1000))
      ->needs(practiceFrom)
      ->capture_default_str();
  // Said once for the whole practice group: the other practice switches all need --practice-from,
  // so none of them can appear with a replay, a recording or a script.
  practiceFrom->excludes(replay)->excludes("--record-replay")->excludes(script);
  // Without --render-audio only the music's clock runs, so there would be no mixed sound to write.
  app.add_option_function<std::string>("--record-audio", [&o](const std::string& path) { o.recordAudio = path; },
                                       "headless with --render-audio: write what the mixer made to FILE (16-bit WAV)")
      ->type_name("FILE")
      ->needs("--render-audio");
  // Debug aids, not listed: --debug-sleep MS@SECONDS[,MS@SECONDS...] and --debug-slow-frame MS.
  app.add_option_function<std::string>(
         "--debug-sleep",
         [&o](const std::string& text) {
           // Throwing CLI11's own error makes this an ordinary parse failure, and the half-filled
           // list is not used. The empty group below keeps the option out of the help.
           if (!ParseSleeps(text, o.debugSleeps))
             throw CLI::ValidationError("--debug-sleep", "expects MS@SECONDS[,MS@SECONDS...], not '" + text + "'");
         })
      ->group("");
  // Zero, the default, means no slow frames: LevelRunTools sleeps only for a value above it.
  app.add_option("--debug-slow-frame", o.debugSlowFrameMs)->check(Number(0))->group("");
  app.add_flag("-v,--verbose", o.verbose, "also show information messages, not only warnings and errors");
}
