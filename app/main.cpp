// Velmora's entry point: reads the command line, finds the assets, hands the game to the one
// set-up path (GameSetup) and runs it on the headless or the desktop backend.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AssetRoots.h"
#include "app/DisplayCheck.h"
#include "app/GameContext.h"
#include "app/GameSetup.h"
#include "app/HeadlessRun.h"
#include "app/LevelRunTools.h"
#include "app/Options.h"
#include "app/ReplayRun.h"
#include "app/ScriptRun.h"
#include "engine/cli/CommandLine.h"
#include "engine/core/HeapSettings.h"
#include "engine/core/Log.h"

#ifdef VELMORA_HAVE_DESKTOP
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/DesktopOptions.h"
#endif

namespace {

struct Choices {
  Options game;
  std::optional<Replay> replay;  // --replay, read
#ifdef VELMORA_HAVE_DESKTOP
  desktop::DesktopOptions window;
#endif
};

std::optional<std::string> Refused(const GameSetup& setup) {
  auto bad = setup.Check();
  if (bad) std::fprintf(stderr, "velmora: %s\n", bad->c_str());
  return bad;
}

int PlayHeadless(GameContext& game, const Options& options, const std::optional<Replay>& replay) {
  GameSetup setup(game, options, replay);
  if (Refused(setup)) return engine::cli::kUsageError;
  return RunHeadless(game, setup, options);
}

// Without a display the game plays the headless demo rather than a window nobody sees.
Options Demo(const Options& options) {
  Options demo = options;
  demo.headless = true;
  demo.autoplay = !demo.script && !demo.replay;  // a script or a replay runs as it is, headless
  return demo;
}

int PlayInWindow(GameContext& game, const Choices& choices) {
#ifdef VELMORA_HAVE_DESKTOP
  GameSetup setup(game, choices.game, choices.replay);
  if (Refused(setup)) return engine::cli::kUsageError;
  desktop::DesktopOptions window = choices.window;
  for (const auto& root : game.AssetRoots()) window.assetRoots.push_back(root.string());
  desktop::DesktopBackend backend(window);
  std::string error;
  if (!backend.Open(&error)) {
    if (backend.DisplayMissing()) {
      std::puts(NoDisplayNotice(error).c_str());
      return PlayHeadless(game, Demo(choices.game), choices.replay);
    }
    std::fprintf(stderr, "velmora: %s\n(try --headless, or run under xvfb-run)\n", error.c_str());
    return 1;
  }
  setup.Start(backend);
  backend.SetOverlayLines([&game] { return LevelTimingLine(game.World()); });
  const int code = ReportWindowScript(setup, backend.Run(game.World()));
  if (auto refusal = setup.ReplayRefusal()) {
    std::fprintf(stderr, "velmora: %s\n", refusal->c_str());
    return engine::cli::kUsageError;
  }
  return setup.Finish() ? code : (code == 0 ? 1 : code);
#else
  (void)game;
  (void)choices;
  std::fprintf(stderr, "velmora: this build has no desktop backend (SDL2 was not found); use --headless\n");
  return 1;
#endif
}

int Play(GameContext& game, const Choices& choices) {
  if (choices.game.headless) return PlayHeadless(game, choices.game, choices.replay);
  if (!DisplayNamed()) {
    std::puts(NoDisplayNotice("DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset").c_str());
    return PlayHeadless(game, Demo(choices.game), choices.replay);
  }
  return PlayInWindow(game, choices);
}

std::string Listed(const std::vector<std::filesystem::path>& folders) {
  std::string list;
  for (const auto& folder : folders) list += (list.empty() ? "" : ", ") + folder.string();
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  engine::KeepLargeBlocksMapped();
  engine::cli::CommandLine cli("velmora", kGameDescription);
  Choices choices;
  AddGameOptions(cli.App(), choices.game);
#ifdef VELMORA_HAVE_DESKTOP
  desktop::AddDesktopOptions(cli.App(), choices.window);
#else
  cli.App().footer(std::string(kGameFooter) + "\n\nThis build has no desktop backend (SDL2 was not found): only --headless runs.");
#endif
  if (auto stop = cli.Parse(argc, argv)) return *stop;
  std::string replayError;
  choices.replay = ReplayRun::Load(choices.game, replayError);
  if (!replayError.empty()) {
    std::fprintf(stderr, "velmora: %s\n", replayError.c_str());
    return engine::cli::kUsageError;
  }
  const Options& options = choices.game;
  if (options.verbose) engine::Log::SetTerminalLevel(engine::LogChannel::Info);

  const auto environment = engine::ProcessEnvironment("VELMORA_ASSETS");
  const AssetSearch assets = FindAssetRoots(RunningExecutable(), environment.value_or(""));
  for (const std::string& warning : assets.warnings) engine::Log::Warning(warning);
  if (assets.roots.empty()) {
    std::fprintf(stderr, "velmora: %s\n", assets.Failure().c_str());
    return 1;
  }
  engine::Log::Info("Assets from " + Listed(assets.roots));

  int code = 0;
  bool saved = true;
  {
    // Only the window's menu can take songs that arrive later; a run that plays a song needs them all.
    const bool waitForSongs = options.headless || options.autoplay || options.song.has_value();
    GameContext game(options.prefs, assets.roots, options.songDirs, waitForSongs);
    code = Play(game, choices);
    saved = game.Shutdown();
  }
  engine::Log::ReportRepeats();
  // A watched replay's preferences were its own.
  if (choices.replay) ReplayRun::RemoveOwnPreferences(*options.prefs);
  // Progress that could not be kept is a failed run, whatever else went well.
  return code == 0 && !saved ? 1 : code;
}
