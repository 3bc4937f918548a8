#include "platform/web/PageHooks.h"

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

namespace web {

void PublishFrame(int64_t frames) {
  EM_ASM({ if (Module.velmoraPage) Module.velmoraPage.frames = $0; }, static_cast<double>(frames));
}

void ReportExit(int code) {
  EM_ASM({ if (Module.velmoraPage) Module.velmoraPage.exited($0); }, code);
}

void RequestStorageSync() {
  // The file system lives on the main thread; a save finished on the writer's thread asks there.
  MAIN_THREAD_ASYNC_EM_ASM({ if (Module.velmoraPage) Module.velmoraPage.requestSync(); });
}

}  // namespace web
