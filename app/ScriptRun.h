// `velmora --script FILE [--dump-ui]`: runs a UI script from the menu, headless (until the script
// ends) or in the window (alongside the player's input, e.g. to reach a page for a screenshot).
#pragma once

#include <memory>

class GameContext;
struct Options;
namespace Orvane::Velmora {
class UiScriptRunner;
}

// Headless: returns the process exit code (0 done, 1 a step failed or time ran out, 2 bad script).
int RunHeadlessScript(GameContext& game, const Options& options);

// The runner of --script, to call before every frame; null with the reason printed for a script
// that cannot be read.
std::unique_ptr<Orvane::Velmora::UiScriptRunner> LoadScriptRunner(GameContext& game, const Options& options);
