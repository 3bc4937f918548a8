// Velmora's entry point: reads the command line, finds the assets, hands the game to the one
// set-up path (GameSetup) and runs it on the headless or the desktop backend.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "app/AssetRoots.h"
#include "app/DemoDataFolder.h"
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
#include "engine/storage/AppInfo.h"

#ifdef VELMORA_HAVE_WEB
#include "engine/core/Printable.h"
#include "game/songs/LoadUserSongs.h"
#include "game/uiscript/WidgetPaths.h"
#include "platform/web/PageHooks.h"
#include "platform/web/WebBackend.h"
#endif

#ifdef VELMORA_HAVE_DESKTOP
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/StartupPicture.h"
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

#ifdef VELMORA_HAVE_WEB
// Songs the page put into the song folder are scanned in the background; the page shows the
// scan's progress and, once they are listed, the songs it skipped.
void RescanForPage(GameContext& game, const Options& options) {
  Orvane::Velmora::SongScanReports reports;
  reports.progress = web::ReportSongScan;
  reports.listed = [](size_t songs, const std::vector<std::string>& problems) {
    std::vector<std::string> lines;
    for (const std::string& problem : problems) lines.push_back(engine::PrintableLine(problem));
    web::ReportSongsListed(songs, lines);
    // The scan wrote the song order and the charts it made: they go into the browser's storage.
    web::RequestStorageSync();
  };
  Orvane::Velmora::RescanUserSongs(game.App().dataFolder, {options.songDirs.begin(), options.songDirs.end()}, game.Resources(),
                                   std::move(reports));
}

// In the browser: the page's canvas. A script, the autoplay or a replay runs as it does headless,
// on the page's frames, and prints the same lines.
int PlayInPage(GameContext& game, const Options& options, const std::optional<Replay>& replay) {
  GameSetup setup(game, options, replay);
  if (Refused(setup)) return engine::cli::kUsageError;
  web::WebOptions page;
  for (const auto& root : game.AssetRoots()) page.assetRoots.push_back(root.string());
  if (options.script) page.fixedFrameSeconds = 1.0 / options.fps;
  page.recordedFrames = replay.has_value() && !options.script;
  web::WebBackend backend(page);
  std::string error;
  if (!backend.Open(&error)) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 1;
  }
  const auto wallStart = std::chrono::steady_clock::now();
  setup.Start(backend);
  engine::World& world = game.World();
  backend.SetDescribe([&world] { return Orvane::Velmora::DumpUi(world).dump(); });
  backend.SetSongsAdded([&game, &options] { RescanForPage(game, options); });
  const bool replaying = setup.Replays() && setup.Replays()->Playing();
  if (replaying) backend.SetFrameClock([replays = setup.Replays()] { return replays->NextFrameSeconds(); });
  if ((options.autoplay || replaying) && !setup.Script()) {
    const int code = RunAutoplay(world, backend, setup, options, wallStart);
    backend.Detach(world);
    return code;
  }
  int code = 0;
  if (setup.Script()) {
    code = RunHeadlessScript(world, backend, setup, options);
    backend.Detach(world);
  } else {
    code = backend.Run(world);
  }
  return setup.Finish() ? code : (code == 0 ? 1 : code);
}
#endif

#ifdef VELMORA_HAVE_DESKTOP
using Window = std::unique_ptr<desktop::DesktopBackend>;

// The window opens before anything is loaded, so that a missing display is known before the
// player's data is touched. Empty when there is none; `failure` is then 0 (play the demo) or the
// exit code.
Window OpenWindow(const Choices& choices, const AssetSearch& assets, std::chrono::steady_clock::time_point launched,
                  int& failure) {
  desktop::DesktopOptions options = choices.window;
  for (const auto& root : assets.roots) options.assetRoots.push_back(root.string());
  options.sizeFile = (engine::AppInfo::Default().dataFolder / "window-size.txt").string();
  options.launched = launched;
  // Something to look at at once: loading the preferences, songs and menu comes after.
  std::string why;
  const auto picture = desktop::ReadStartupPicture(options.assetRoots, &why);
  if (!picture) engine::Log::Warning("Desktop: no startup picture: " + why);
  if (picture) options.firstClear = picture->background;
  auto window = std::make_unique<desktop::DesktopBackend>(options);
  std::string error;
  if (window->Open(&error)) {
    window->ShowStartupPicture(picture.value_or(desktop::StartupPicture{}));
    return window;
  }
  if (window->DisplayMissing()) {
    std::puts(NoDisplayNotice(error).c_str());
    failure = 0;
  } else {
    std::fprintf(stderr, "velmora: %s\n(try --headless, or run under xvfb-run)\n", error.c_str());
    failure = 1;
  }
  return nullptr;
}

int PlayInWindow(GameContext& game, const Choices& choices, desktop::DesktopBackend& backend) {
  GameSetup setup(game, choices.game, choices.replay);
  if (Refused(setup)) return engine::cli::kUsageError;
  setup.Start(backend);
  backend.SetOverlayLines([&game] { return LevelTimingLine(game.World()); });
  const int code = ReportWindowScript(setup, backend.Run(game.World()));
  if (auto refusal = setup.ReplayRefusal()) {
    std::fprintf(stderr, "velmora: %s\n", refusal->c_str());
    return engine::cli::kUsageError;
  }
  return setup.Finish() ? code : (code == 0 ? 1 : code);
}
#else
struct NoWindow {
  explicit operator bool() const { return false; }
  void reset() {}
};
using Window = NoWindow;
#ifndef VELMORA_HAVE_WEB
Window OpenWindow(const Choices&, const AssetSearch&, std::chrono::steady_clock::time_point, int& failure) {
  std::fprintf(stderr, "velmora: this build has no desktop backend (SDL2 was not found); use --headless\n");
  failure = 1;
  return {};
}
#endif
#endif

struct Outcome {
  int code = 0;
  bool saved = true;
};

// The demo in place of a window: in a scratch data folder unless the player named one.
Outcome PlayDemo(const Choices& choices, const AssetSearch& assets) {
  const Options demo = Demo(choices.game);
  std::optional<ScratchDataFolder> scratch;
  std::optional<std::filesystem::path> folder;
  if (!DataFolderNamed(demo.prefs)) {
    scratch.emplace();
    if (scratch->Path().empty()) return {1, true};
    folder = scratch->Path();
    engine::Log::Info("Demo: playing in the scratch folder " + folder->string() + "; your own progress is untouched");
  }
  GameContext game(demo.prefs, assets.roots, demo.songDirs, true, folder);
  Outcome outcome;
  outcome.code = PlayHeadless(game, demo, choices.replay);
  outcome.saved = game.Shutdown();
  return outcome;
}

std::string Listed(const std::vector<std::filesystem::path>& folders) {
  std::string list;
  for (const auto& folder : folders) list += (list.empty() ? "" : ", ") + folder.string();
  return list;
}

int RunGame(int argc, char** argv) {
  const auto launched = std::chrono::steady_clock::now();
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

  // Asked to wait for another game on the profile: before any window or frame, so nothing waits.
  std::unique_ptr<engine::ProfileLock> profileLock;
#ifndef VELMORA_HAVE_WEB
  if (options.waitForProfile) profileLock = WaitForProfile(engine::ResolvePreferencesPath(engine::AppInfo::Default(), options.prefs));
#endif
  bool startAgainOnProfile = false;

  Outcome outcome;
#ifdef VELMORA_HAVE_WEB
  // The page is the window: there is always one, and the page shows its own loading.
  const bool demo = false;
  Window window;
  (void)launched;
#else
  bool demo = !options.headless && !DisplayNamed();
  if (demo) std::puts(NoDisplayNotice("DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset").c_str());
  Window window;
  if (!options.headless && !demo) {
    int failure = 0;
    window = OpenWindow(choices, assets, launched, failure);
    if (!window && failure != 0) return failure;
    demo = !window;
  }
#endif
  if (!demo) {
    // Only the window's menu can take songs that arrive later; a run that plays a song needs them all.
    const bool waitForSongs = options.headless || options.autoplay || options.song.has_value();
#ifdef VELMORA_HAVE_WEB
    // The page's files live in memory: each save is copied into the browser's storage.
    GameContext game(options.prefs, assets.roots, options.songDirs, waitForSongs, std::nullopt, web::RequestStorageSync);
    outcome.code = options.headless ? PlayHeadless(game, options, choices.replay) : PlayInPage(game, options, choices.replay);
#else
    GameContext game(options.prefs, assets.roots, options.songDirs, waitForSongs, std::nullopt, {}, std::move(profileLock));
#endif
#if defined(VELMORA_HAVE_DESKTOP)
    // A window asks the player whether to wait; headless plays on without saving.
    if (window && game.SharesProfile()) game.OfferProfileWait();
    outcome.code = window ? PlayInWindow(game, choices, *window) : PlayHeadless(game, options, choices.replay);
    startAgainOnProfile = game.ProfileTakenSinceStart();
#elif !defined(VELMORA_HAVE_WEB)
    outcome.code = PlayHeadless(game, options, choices.replay);
#endif
    window.reset();  // the window and its audio go before the progress is saved, as the game quits
    outcome.saved = game.Shutdown();
  }
  if (demo) outcome = PlayDemo(choices, assets);
#ifndef VELMORA_HAVE_WEB
  // The other game has gone and this one waited for it: the game starts again, on the profile,
  // reading everything the other one kept (the lock went with this run's context a moment ago).
  if (startAgainOnProfile) {
    engine::Log::Info("the profile is free: starting again on it");
    std::fflush(stdout);
    std::fflush(stderr);
    const std::string self = RunningExecutable().string();
    ::execv(self.c_str(), argv);
    engine::Log::Error("cannot start the game again (" + std::string(std::strerror(errno)) + "): start it by hand to play on your profile");
  }
#endif
  (void)startAgainOnProfile;
  const int code = outcome.code;
  const bool saved = outcome.saved;
  engine::Log::ReportRepeats();
  // A watched replay's preferences were its own.
  if (choices.replay) ReplayRun::RemoveOwnPreferences(*options.prefs);
  // Progress that could not be kept is a failed run, whatever else went well.
  return code == 0 && !saved ? 1 : code;
}

}  // namespace

int main(int argc, char** argv) {
  const int code = RunGame(argc, argv);
#ifdef VELMORA_HAVE_WEB
  // The page learns how the game ended (a browser keeps the page open after main returns).
  std::fflush(stdout);
  std::fflush(stderr);
  web::RequestStorageSync();
  web::ReportExit(code);
#endif
  return code;
}
