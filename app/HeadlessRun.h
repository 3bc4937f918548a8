// `velmora --headless --autoplay`: plays one level with the autoplay driver until the result
// screen shows, then prints one line of JSON describing the run.
#pragma once

class GameContext;
struct Options;

// Returns the process exit code.
int RunHeadlessAutoplay(GameContext& game, const Options& options);
