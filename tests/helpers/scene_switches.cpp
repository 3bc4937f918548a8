// Switches between the menu and the level scene many times in one process and reports the
// resident memory after the first round and after the last, for scripts/soak.sh.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/AssetRoots.h"
#include "app/GameContext.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuScene.h"

namespace {

// Reads this process's resident memory from Linux's /proc; strtol skips the blanks after "VmRSS:"
// and stops at the unit. Gives -1 when the line cannot be found.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: test_helper_scene_switches SWITCHES PREFS_FILE\n");
    return 2;
  }
  const int switches = std::atoi(argv[1]);
  const char* assets = std::getenv("VELMORA_ASSETS");
  const AssetSearch search = FindAssetRoots(RunningExecutable(), assets ? assets : "");
  if (search.roots.empty()) {
    std::fprintf(stderr, "test_helper_scene_switches: %s\n", search.Failure().c_str());
    return 1;
  }
  GameContext game(std::string(argv[2]), search.roots);
  engine::World& world = game.World();
  long firstRound = 0;
  for (int i = 0; i < switches; ++i) {
    // Even switches load the menu and odd ones the level, so two switches make a round.
    world.LoadScene(i % 2 == 0 ? kMenuSceneIndex : kLevelSceneIndex);
    for (int frame = 0; frame < 30; ++frame) world.Frame(1.0 / 60.0);
    // The baseline waits until both scenes have loaded once, so what their first load keeps in
    // memory is not counted as growth. With fewer than two switches it stays 0.
    if (i == 1) firstRound = ResidentKb();
  }
  const long last = ResidentKb();
  std::printf("scene switches: %d, resident after the first round %ld KB, after the last %ld KB, growth %ld KB\n",
              switches, firstRound, last, last - firstRound);
  // Growth is only printed; the exit status tells whether shutdown succeeded.
  return game.Shutdown() ? 0 : 1;
}
