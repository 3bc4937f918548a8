// `synccheck clickcheck`: the recorder's accuracy, from a recorded click track: each click's onset
// in the recording, put at its playing moment, against when the click player said it is heard.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cli/CommandLine.h"
#include "tools/synccheck/Commands.h"
#include "tools/synccheck/Recording.h"

namespace synccheck {

namespace {

// Frames where a click starts: loud after at least 10 ms of near silence.
std::vector<double> Onsets(const std::vector<float>& mono) {
  std::vector<double> onsets;
  // Counts the unbroken run of near-silent frames before the current one. It starts at 0, so a
  // click within the first 441 frames is not taken as an onset.
  int quiet = 0;
  for (size_t i = 0; i < mono.size(); ++i) {
    const float a = std::fabs(mono[i]);
    // The click's later frames find the count reset to 0, so one burst gives one onset. A frame
    // between the two levels also resets it, so the signal must go from below 0.05 to above 0.3 in
    // a single frame.
    if (a > 0.3f && quiet >= 441) onsets.push_back(static_cast<double>(i));
    quiet = a < 0.05f ? quiet + 1 : 0;
  }
  return onsets;
}

// The figures arrive in seconds and are printed in milliseconds. A positive signed mean says the
// recording puts the clicks later than the player did.
void Print(const char* what, const Figures& f) {
  std::printf("%s: %zu clicks, recording - player mean %+.3f ms, |d| mean %.3f ms, p99 %.3f ms, max %.3f ms\n", what,
              f.count, f.meanSigned * 1000, f.mean * 1000, f.p99 * 1000, f.max * 1000);
}

int Check(const std::string& clicksPath, const std::string& prefix) {
  Recording rec;
  std::string error;
  if (!rec.Load(prefix, &error)) {
    std::fprintf(stderr, "synccheck clickcheck: %s\n", error.c_str());
    return 1;
  }
  std::ifstream clicks(clicksPath);
  if (!clicks) {
    std::fprintf(stderr, "synccheck clickcheck: %s cannot be read\n", clicksPath.c_str());
    return 1;
  }
  std::vector<double> heard;
  std::string line;
  while (std::getline(clicks, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    double index = 0, frame = 0, at = 0;
    // The first two columns are read only to reach the third, the heard time; a row without three
    // numbers is skipped.
    if (in >> index >> frame >> at) heard.push_back(at);
  }
  const std::vector<double> onsets = Onsets(rec.Mono());
  std::vector<double> captured, played;
  size_t missing = 0;
  for (double at : heard) {
    // The onset nearest to where the click should be in the recording.
    const double expected = rec.FrameAt(at);
    // Starting the distance at a tenth of a second's frames makes it the search limit as well. An
    // onset index is never negative, so -1 is free to mean that none was near enough.
    double best = -1, bestDistance = 0.1 * Recording::kRate;
    for (double o : onsets)
      if (std::fabs(o - expected) < bestDistance) {
        best = o;
        bestDistance = std::fabs(o - expected);
      }
    // A click without an onset is counted but adds no difference, so the printed figures cover the
    // found clicks only.
    if (best < 0) {
      ++missing;
      continue;
    }
    // The same onset is timed both ways against the same heard time. A click heard at 12.500 s and
    // timed at 12.503 s adds +0.003, printed as +3 ms.
    captured.push_back(rec.TimeOf(best, false) - at);
    played.push_back(rec.TimeOf(best, true) - at);
  }
  std::printf("%zu clicks played, %zu onsets recorded, %zu clicks not found within 100 ms\n", heard.size(), onsets.size(),
              missing);
  Print("as captured from the monitor", FiguresOf(captured));
  Print("at the sink's playing moment", FiguresOf(played));
  // One click found is enough for status 0, however large the differences. An empty click list
  // gives 1, since 0 equals 0.
  return missing == heard.size() ? 1 : 0;
}

}  // namespace

void AddClickCheckCommand(CLI::App& app, Action& run) {
  auto* cmd = app.add_subcommand("clickcheck", "compare a recorded click track with the click player's heard times");
  auto clicks = std::make_shared<std::string>();
  auto prefix = std::make_shared<std::string>();
  cmd->add_option("--clicks", *clicks, "written by synccheck clicks")->required();
  cmd->add_option("--recording", *prefix, "PREFIX given to synccheck record")->required();
  // Both lambdas copy the shared pointers, not the strings, so the action sees what parsing stored
  // in them.
  cmd->callback([=, &run] { run = [=] { return Check(*clicks, *prefix); }; });
}

}  // namespace synccheck
