// `velmora --script FILE [--dump-ui]`: runs a UI script from the menu, headless (until the script
// ends) or in the window (alongside the player's input, e.g. to reach a page for a screenshot).
#pragma once

#include <functional>
#include <memory>

class GameContext;
struct Options;
namespace Orvane::Velmora {
class UiScriptRunner;
}

// Headless: returns the process exit code (0 done, 1 a step failed or time ran out, 2 bad script).
int RunHeadlessScript(GameContext& game, const Options& options);

// Window: the runner to call before every frame, or null with the reason printed (bad script).
// When the script fails the error is printed and the game asked to quit with `failed` set.
std::unique_ptr<Orvane::Velmora::UiScriptRunner> MakeWindowScript(GameContext& game, const Options& options,
                                                                  bool& failed);
