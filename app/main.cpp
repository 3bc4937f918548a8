// Velmora's entry point: reads the command line, sets the game up and runs it headless or in a
// window.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameContext.h"
#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuScene.h"
#include "platform/headless/HeadlessBackend.h"

#ifdef VELMORA_HAVE_DESKTOP
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/DesktopOptions.h"
#endif

namespace {

// Headless without autoplay: build the first scene, run a few seconds and report that it ran.
int RunHeadlessSmoke(GameContext& game, const Options& options) {
  engine::World& world = game.World();
  world.LoadScene(kMenuSceneIndex);
  HeadlessBackend backend(world, {.frameSeconds = 1.0 / options.fps});
  backend.RunUntil({}, options.fps * 3);
  std::printf("velmora: ran the menu headless for %lld frames; add --autoplay to play a level\n",
              static_cast<long long>(backend.Frames()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
#ifdef VELMORA_HAVE_DESKTOP
  desktop::DesktopOptions desktopOptions;
  auto parsed = ParseOptions(args, error, [&](const std::vector<std::string>& a, size_t& i, std::string* e) {
    return desktop::ParseDesktopArgument(a, i, desktopOptions, e);
  });
#else
  auto parsed = ParseOptions(args, error);
#endif
  if (!parsed) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 2;
  }
  const Options& options = *parsed;
  if (options.help) {
    std::fputs(UsageText(), stdout);
#ifdef VELMORA_HAVE_DESKTOP
    std::printf("\nWindow options:\n%s", desktop::DesktopUsage());
#else
    std::puts("\nThis build has no desktop backend (SDL2 was not found): only --headless runs.");
#endif
    return 0;
  }

  GameContext game(options.prefs, options.songDirs);
  if (options.song)
    if (auto bad = game.CheckSong(*options.song)) {
      std::fprintf(stderr, "velmora: %s\n", bad->c_str());
      return 2;
    }
  if (options.colorSet)
    if (auto bad = game.CheckColorSet(*options.colorSet)) {
      std::fprintf(stderr, "velmora: %s\n", bad->c_str());
      return 2;
    }

  int code = 0;
  if (options.headless) {
    code = options.autoplay ? RunHeadlessAutoplay(game, options) : RunHeadlessSmoke(game, options);
  } else {
#ifdef VELMORA_HAVE_DESKTOP
    for (const auto& root : game.AssetRoots()) desktopOptions.assetRoots.push_back(root.string());
    desktop::DesktopBackend backend(desktopOptions);
    if (!backend.Open(&error)) {
      std::fprintf(stderr, "velmora: %s\n(try --headless, or run under xvfb-run)\n", error.c_str());
      return 1;
    }
    engine::World& world = game.World();
    std::unique_ptr<AutoplayDriver> autoplay;
    if (options.autoplay) {
      // The autoplay plays in the window through the same input a player has; the mouse is ignored.
      AutoplayOptions autoplayOptions;
      if (options.missAt) autoplayOptions.missAt = *options.missAt - 1;
      autoplayOptions.pressContinue = options.pressContinue;
      autoplay = std::make_unique<AutoplayDriver>(world, autoplayOptions);
      backend.SetBeforeFrame([&] {
        if (world.ActiveScene() == kLevelSceneIndex) autoplay->BeforeFrame();
      });
    }
    if (options.song || options.autoplay) {
      if (options.song) Orvane::Velmora::Settings::SetTargetTrackID(*options.song);
      if (options.colorSet) Orvane::Velmora::Settings::SetTargetBallID(*options.colorSet);
      world.LoadScene(kLevelSceneIndex);
    } else {
      world.LoadScene(kMenuSceneIndex);
    }
    code = backend.Run(world);
#else
    std::fprintf(stderr, "velmora: this build has no desktop backend (SDL2 was not found); use --headless\n");
    return 1;
#endif
  }
  game.Shutdown();
  return code;
}
