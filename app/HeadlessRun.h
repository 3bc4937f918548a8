// `velmora --headless`: with --autoplay plays one level with the autoplay driver until the result
// screen shows, then prints one line of JSON describing the run; without, runs the first scene for
// a few seconds and says that it ran; with --script runs the script (app/ScriptRun.h).
#pragma once

#include <chrono>

class GameContext;
class GameSetup;
struct Options;
namespace engine {
class World;
}
namespace platform {
class Backend;
}

// Returns the process exit code.
int RunHeadless(GameContext& game, GameSetup& setup, const Options& options);

// The autoplayed level on any backend (after setup.Start(backend)): runs until the result screen
// has shown and settled, prints the run's JSON line and returns the exit code. `wallStart` is
// when the run began, for the line's wall time.
int RunAutoplay(engine::World& world, platform::Backend& backend, GameSetup& setup, const Options& options,
                std::chrono::steady_clock::time_point wallStart);
