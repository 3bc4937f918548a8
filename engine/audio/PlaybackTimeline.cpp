/*
 * Keeps a ring of recent blocks and works out the clip position at an output frame from the newest
 * block that starts at or before it. Record and Clear make the sequence counter odd, write, and
 * make it even again. Both queries go through Find, which accepts a reading only if the counter
 * was even and unchanged around it. Writers do not exclude each other, so Record and Clear must
 * not overlap.
 */
#include "engine/audio/PlaybackTimeline.h"

#include <cmath>

namespace engine {

void PlaybackTimeline::Record(int64_t outputFrame, double clipFrame, double clipFramesPerOutputFrame) {
  const int64_t n = count_.load(std::memory_order_relaxed);
  Block& block = blocks_[static_cast<size_t>(n % kBlocks)];
  sequence_.fetch_add(1, std::memory_order_acq_rel);
  block.outputFrame.store(outputFrame, std::memory_order_relaxed);
  block.clipFrame.store(clipFrame, std::memory_order_relaxed);
  block.step.store(clipFramesPerOutputFrame, std::memory_order_relaxed);
  count_.store(n + 1, std::memory_order_relaxed);
  sequence_.fetch_add(1, std::memory_order_release);
}

void PlaybackTimeline::Clear() {
  sequence_.fetch_add(1, std::memory_order_acq_rel);
  count_.store(0, std::memory_order_relaxed);
  sequence_.fetch_add(1, std::memory_order_release);
}

std::optional<double> PlaybackTimeline::ClipFrameAt(double heardFrame) const {
  const std::optional<Found> found = Find(heardFrame);
  if (!found || !found->advancing) return std::nullopt;
  return found->position;
}

std::optional<double> PlaybackTimeline::PositionAt(double frame) const {
  const std::optional<Found> found = Find(frame);
  if (!found) return std::nullopt;
  return found->position;
}

std::optional<PlaybackTimeline::Found> PlaybackTimeline::Find(double frame) const {
  for (int attempt = 0; attempt < 64; ++attempt) {
    const uint64_t before = sequence_.load(std::memory_order_acquire);
    if (before % 2 != 0) continue;
    const int64_t n = count_.load(std::memory_order_relaxed);
    // With 130 blocks recorded, blocks 2 to 129 remain, and block 129 sits in slot 1.
    const int64_t oldest = n > kBlocks ? n - kBlocks : 0;
    std::optional<Found> found;
    // Newest first: the frame asked for is usually in one of the last few blocks.
    for (int64_t i = n - 1; i >= oldest; --i) {
      const Block& block = blocks_[static_cast<size_t>(i % kBlocks)];
      const double start = static_cast<double>(block.outputFrame.load(std::memory_order_relaxed));
      if (start > frame) continue;
      const double step = block.step.load(std::memory_order_relaxed);
      // A block at output frame 1024 with clip frame 500 and step 0.5 puts frame 1280 at 500 + 0.5
      // * 256 = 628.
      found = Found{block.clipFrame.load(std::memory_order_relaxed) + step * (frame - start), step > 0};
      break;
    }
    // Keeps the relaxed loads above from moving past the second look at the counter, which would
    // let a torn reading through.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (sequence_.load(std::memory_order_relaxed) != before) continue;
    return found;
  }
  return std::nullopt;  // the writer never let go: report nothing rather than a torn reading
}

}  // namespace engine
