// What the game tells the page it runs in (window.velmora, which the page's loader makes): frames
// drawn, the screen that shows, the song scan's progress, the exit code, and when saved files
// should be put into the browser's storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace web {

// window.velmora.frames; `filesWelcome`: the screen up takes the player's song files (the page
// offers its "+ Songs" button then); `typing`: a text field has the keyboard (the page gives the
// keys to a text box of its own, which brings up a phone's on-screen keyboard).
void PublishFrame(int64_t frames, bool filesWelcome, bool typing);
// The game ended with `code`: window.velmora.exitCode and phase "exited".
void ReportExit(int code);
// Copies /data into IndexedDB once the browser's event loop gets to it (any thread may ask; asks
// made while a copy is under way make one more copy after it).
void RequestStorageSync();
// A scan of the player's songs: `done` of `total` songs (any thread).
void ReportSongScan(size_t done, size_t total);
// The scan is over and its songs are in the list: `songs` of the player's are listed, `problems`
// are the songs skipped, one line each (main thread).
void ReportSongsListed(size_t songs, const std::vector<std::string>& problems);

}  // namespace web
