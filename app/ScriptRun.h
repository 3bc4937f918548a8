// `velmora --script FILE [--dump-ui]`: what a script run reports when it ends, headless or in a
// window (the set-up path, GameSetup, hooks the script's runner to the backend).
#pragma once

class GameSetup;
struct Options;
namespace engine {
class World;
}
namespace platform {
class Backend;
}

// Headless: runs frames until the script ends, prints the widgets with --dump-ui, and returns the
// exit code (0 done, 1 a step failed or time ran out).
int RunHeadlessScript(engine::World& world, platform::Backend& backend, const GameSetup& setup, const Options& options);

// In a window, after the backend has run: says why the script stopped, if it did; the exit code.
int ReportWindowScript(const GameSetup& setup, int backendCode);
