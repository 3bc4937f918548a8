// What the game tells the page it runs in (window.velmora, which the page's loader makes): frames
// drawn, the exit code, and when saved files should be put into the browser's storage.
#pragma once

#include <cstdint>

namespace web {

// window.velmora.frames; `inMenu`: the menu shows (the page offers its song import there).
void PublishFrame(int64_t frames, bool inMenu);
// The game ended with `code`: window.velmora.exitCode and phase "exited".
void ReportExit(int code);
// Copies /data into IndexedDB once the browser's event loop gets to it (any thread may ask; asks
// made while a copy is under way make one more copy after it).
void RequestStorageSync();

}  // namespace web
