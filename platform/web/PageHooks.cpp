#include "platform/web/PageHooks.h"

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

namespace web {

void PublishFrame(int64_t frames, bool inMenu) {
  EM_ASM({ if (Module.velmoraPage) Module.velmoraPage.frame($0, $1); }, static_cast<double>(frames), inMenu ? 1 : 0);
}

void ReportExit(int code) {
  EM_ASM({ if (Module.velmoraPage) Module.velmoraPage.exited($0); }, code);
}

void RequestStorageSync() {
  // The file system lives on the main thread; a save finished on the writer's thread asks there.
  MAIN_THREAD_ASYNC_EM_ASM({ if (Module.velmoraPage) Module.velmoraPage.requestSync(); });
}

}  // namespace web
