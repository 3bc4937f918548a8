/*
 * Passes the game's news to the page's Module.velmoraPage object, doing nothing where it is
 * absent; the storage and scan-progress calls are queued to the main thread, the others run in
 * place.
 */
#include "platform/web/PageHooks.h"

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

namespace web {

void PublishFrame(int64_t frames, bool filesWelcome, bool typing) {
  // The count crosses as a double, a plain JavaScript number exact up to 2^53.
  EM_ASM({ if (Module.velmoraPage) Module.velmoraPage.frame($0, $1, $2); }, static_cast<double>(frames), filesWelcome ? 1 : 0,
         typing ? 1 : 0);
}

void ReportExit(int code) {
  EM_ASM({ if (Module.velmoraPage) Module.velmoraPage.exited($0); }, code);
}

void RequestStorageSync() {
  // The file system lives on the main thread; a save finished on the writer's thread asks there.
  MAIN_THREAD_ASYNC_EM_ASM({ if (Module.velmoraPage) Module.velmoraPage.requestSync(); });
}

void ReportSongScan(size_t done, size_t total) {
  // Only numbers are queued, so nothing of the caller's must outlive the call.
  MAIN_THREAD_ASYNC_EM_ASM({ if (Module.velmoraPage && Module.velmoraPage.songScan) Module.velmoraPage.songScan($0, $1); },
                           static_cast<double>(done), static_cast<double>(total));
}

void ReportSongsListed(size_t songs, const std::vector<std::string>& problems) {
  std::string lines;
  for (const std::string& problem : problems) lines += problem + "\n";
  // Runs before returning, so UTF8ToString copies the text while `lines` still exists; a queued
  // call would read freed memory.
  EM_ASM({ if (Module.velmoraPage && Module.velmoraPage.songsListed) Module.velmoraPage.songsListed($0, UTF8ToString($1)); },
         static_cast<double>(songs), lines.c_str());
}

}  // namespace web
