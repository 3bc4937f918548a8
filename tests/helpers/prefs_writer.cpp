// Writes preferences from a separate process, for the restart and kill-while-saving tests.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "engine/storage/Preferences.h"
#include "tests/helpers/SaveLoopVersions.h"

namespace {

// The first argument picks a mode, the second is the preferences file, and each mode opens its own
// engine::Preferences on it. Exit status 0 means the mode ran to its end, 1 that a save failed and
// 2 that the arguments were refused.
constexpr const char* Usage =
    "usage: test_helper_prefs_writer set PATH KEY=VALUE... [--no-save]\n"
    "       test_helper_prefs_writer save-loop PATH KEY_COUNT\n"
    "       test_helper_prefs_writer play PATH CLOCK_BASE_MS\n"
    "  set        stores each KEY=VALUE in the preferences file PATH, then saves (unless --no-save)\n"
    "  save-loop  saves the two test versions of KEY_COUNT keys alternately until killed (at most 30 s)\n"
    "  play       changes values every millisecond with background saving, as a level does, until killed\n"
    "             (at most 30 s); see PlayStep for what each step writes\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "test_helper_prefs_writer: %s\n%s", message.c_str(), Usage);
  return 2;
}

int Set(const std::string& path, int argc, char** argv) {
  engine::Preferences prefs(path);
  bool save = true;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--no-save") {
      save = false;
      continue;
    }
    // Splits at the last '=', so a key may hold one itself: a=b=3 stores 3 under "a=b". The value
    // goes through atoi, which gives 0 for text that is not a number.
    const auto equals = arg.rfind('=');
    if (equals == std::string_view::npos) return Fail("expected KEY=VALUE, got '" + std::string(arg) + "'");
    prefs.SetInt(arg.substr(0, equals), std::atoi(std::string(arg.substr(equals + 1)).c_str()));
  }
  if (save && !prefs.Save()) return 1;
  return 0;
}

int SaveLoop(const std::string& path, int keyCount) {
  // Both versions are filled once, so the loop spends its time saving and a kill lands in a save.
  engine::Preferences versions[2] = {engine::Preferences(path), engine::Preferences(path)};
  for (int v = 0; v < 2; ++v) {
    // Each version must hold its own keys and nothing PATH had before, or the saved file could not
    // equal one of them exactly.
    versions[v].DeleteAll();
    for (const auto& [key, value] : testing_support::SaveLoopVersion(v, keyCount)) versions[v].SetInt(key, value);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Even rounds save version 0 and odd rounds version 1. The clock is read between saves, so a
  // save under way at the deadline still finishes.
  for (int round = 0; std::chrono::steady_clock::now() < deadline; ++round)
    if (!versions[round % 2].Save()) return 1;
  return 0;
}

// Like a level awarding points: nothing waits for the disk, the writer keeps up in the background.
int Play(const std::string& path, long long clockBaseMillis) {
  engine::Preferences prefs(path);
  prefs.StartBackgroundSaving();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int step = 0; std::chrono::steady_clock::now() < deadline; ++step) {
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    // The base is subtracted in long long before the cast, as the clock's own count may not fit an
    // int: base 5000000000 and now 5000000250 store 250. The caller must take its base from the
    // same steady clock.
    testing_support::PlayStep(step, static_cast<int>(now - clockBaseMillis),
                              [&](const std::string& key, int value) { prefs.SetInt(key, value); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(Usage, stdout);
    return 0;
  }
  if (argc < 3) return Fail("missing arguments");
  const std::string_view mode = argv[1];
  // Skips the program name, mode and path: for "set prefs.json a=1 b=2" argc is 5, so Set gets two
  // arguments starting at a=1.
  if (mode == "set") return Set(argv[2], argc - 3, argv + 3);
  if (mode == "save-loop" && argc == 4) return SaveLoop(argv[2], std::atoi(argv[3]));
  if (mode == "play" && argc == 4) return Play(argv[2], std::atoll(argv[3]));
  return Fail("unknown mode '" + std::string(mode) + "'");
}
