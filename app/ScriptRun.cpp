/*
 * Runs a UI script on a backend and turns its end into an exit code, with the reason on stderr.
 * Headless, it drives the frames itself; for a window it only judges a run that is already over.
 * Both read the runner that GameSetup owns.
 */
#include "app/ScriptRun.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/core/World.h"
#include "game/uiscript/UiScriptRunner.h"
#include "game/uiscript/WidgetPaths.h"
#include "platform/Backend.h"

using Orvane::Velmora::UiScriptRunner;

namespace {

void PrintDump(engine::World& world, const UiScriptRunner& runner) {
  nlohmann::ordered_json dump;
  dump["scene"] = world.ActiveScene();
  dump["stepsDone"] = runner.StepsDone();
  dump["ok"] = !runner.Failed();
  dump["widgets"] = Orvane::Velmora::DumpUi(world);
  std::printf("%s\n", dump.dump(1).c_str());
}

}  // namespace

int RunHeadlessScript(engine::World& world, platform::Backend& backend, const GameSetup& setup, const Options& options) {
  // The set-up must hold a script: the pointer is used without a check.
  UiScriptRunner& runner = *setup.Script();
  // The limit is a number of frames: 900 s at 60 fps is 54000.
  backend.RunUntil(world, [&] { return runner.Finished(); }, static_cast<int64_t>(options.maxSeconds * options.fps));
  // Dumped before the outcome is judged, so a failed script still shows its widgets.
  if (options.dumpUi) PrintDump(world, runner);
  if (runner.Failed()) {
    std::fprintf(stderr, "velmora: %s\n", runner.Error().c_str());
    return 1;
  }
  if (!runner.Finished()) {
    std::fprintf(stderr, "velmora: %s: the script did not end within %.0f s of game time (--max-seconds)\n",
                 options.script->c_str(), options.maxSeconds);
    return 1;
  }
  return 0;
}

int ReportWindowScript(const GameSetup& setup, int backendCode) {
  if (!setup.ScriptFailed()) return backendCode;
  std::fprintf(stderr, "velmora: %s\n", setup.Script()->Error().c_str());
  // A backend failure keeps its own code; only a 0 becomes 1.
  return backendCode == 0 ? 1 : backendCode;
}
