/*
 * Puts a GL fence behind each swapped frame and blocks the CPU until the queue is down to its
 * limit. AfterSwap and Release both need the context current.
 */
#include "platform/gl/FrameFences.h"

#include <chrono>

#include "platform/gl/GlApi.h"

namespace desktop {

namespace {
constexpr GLuint64 kWaitSliceNs = 100'000'000;  // wait in slices, so a lost context cannot hang us
constexpr int kMaxSlices = 20;
}  // namespace

double FrameFences::AfterSwap() {
  const auto start = std::chrono::steady_clock::now();
  if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_.push_back(fence);
  while (static_cast<int>(fences_.size()) > maxInFlight_) {
    auto oldest = static_cast<GLsync>(fences_.front());
    // Twenty slices of 100 ms give up after about two seconds; the fence is then dropped like a
    // finished one, as it is on a wait error.
    for (int slice = 0; slice < kMaxSlices; ++slice) {
      const GLenum result = glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitSliceNs);
      if (result != GL_TIMEOUT_EXPIRED) break;
    }
    glDeleteSync(oldest);
    fences_.pop_front();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void FrameFences::Release() {
  for (void* fence : fences_) glDeleteSync(static_cast<GLsync>(fence));
  fences_.clear();
}

}  // namespace desktop
