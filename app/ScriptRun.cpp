#include "app/ScriptRun.h"

#include <cstdio>
#include <string>

#include "app/GameContext.h"
#include "app/Options.h"
#include "game/scenes/MenuScene.h"
#include "game/uiscript/UiScriptRunner.h"
#include "game/uiscript/WidgetPaths.h"
#include "platform/headless/HeadlessBackend.h"

using Orvane::Velmora::UiScriptRunner;

std::unique_ptr<UiScriptRunner> LoadScriptRunner(GameContext& game, const Options& options) {
  std::string error;
  auto script = Orvane::Velmora::LoadUiScript(*options.script, error);
  if (!script) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return nullptr;
  }
  return std::make_unique<UiScriptRunner>(game.World(), std::move(*script));
}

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

int RunHeadlessScript(GameContext& game, const Options& options) {
  auto runner = LoadScriptRunner(game, options);
  if (!runner) return 2;
  engine::World& world = game.World();
  world.LoadScene(kMenuSceneIndex);
  HeadlessBackend backend(world, {.frameSeconds = 1.0 / options.fps});
  backend.SetBeforeFrame([&] { runner->BeforeFrame(); });
  backend.RunUntil([&] { return runner->Finished(); }, static_cast<int64_t>(options.maxSeconds * options.fps));
  if (options.dumpUi) PrintDump(world, *runner);
  if (runner->Failed()) {
    std::fprintf(stderr, "velmora: %s\n", runner->Error().c_str());
    return 1;
  }
  if (!runner->Finished()) {
    std::fprintf(stderr, "velmora: %s: the script did not end within %.0f s of game time (--max-seconds)\n",
                 options.script->c_str(), options.maxSeconds);
    return 1;
  }
  return 0;
}
