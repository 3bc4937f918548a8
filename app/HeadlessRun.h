// `velmora --headless`: with --autoplay plays one level with the autoplay driver until the result
// screen shows, then prints one line of JSON describing the run; without, runs the first scene for
// a few seconds and says that it ran; with --script runs the script (app/ScriptRun.h).
#pragma once

class GameContext;
class GameSetup;
struct Options;

// Returns the process exit code.
int RunHeadless(GameContext& game, GameSetup& setup, const Options& options);
