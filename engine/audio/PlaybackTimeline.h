// Where a source's clip stood at each recent block of the mixer's output, so that the position the
// listener hears can be told from the position that has been rendered: the device plays a block
// some time after the mixer made it. The mixer's thread records each block; any thread may ask.
// The history is lock-free (a sequence counter around the writes; a reader retries while a write
// is under way), so the thread that renders never waits for a reader.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace engine {

class PlaybackTimeline {
 public:
  static constexpr int kBlocks = 128;  // at 512 frames a block, 1.5 s of history

  // The block that starts at mixer output frame `outputFrame` finds the clip at `clipFrame`,
  // advancing `clipFramesPerOutputFrame` per output frame; 0 when it does not advance (paused,
  // stopped, not playing). Blocks come in output order.
  void Record(int64_t outputFrame, double clipFrame, double clipFramesPerOutputFrame);
  // Forgets every block (the source left the mixer).
  void Clear();

  // The clip position heard at output frame `heardFrame`, while it is advancing there; nothing when
  // the clip does not play at that frame or the frame lies outside the history.
  std::optional<double> ClipFrameAt(double heardFrame) const;
  // The clip position at output frame `frame`, also where the clip stands still; nothing outside
  // the history.
  std::optional<double> PositionAt(double frame) const;

 private:
  struct Found {
    double position = 0;
    bool advancing = false;
  };
  std::optional<Found> Find(double frame) const;

  struct Block {
    std::atomic<int64_t> outputFrame{0};
    std::atomic<double> clipFrame{0};
    std::atomic<double> step{0};
  };
  std::array<Block, kBlocks> blocks_{};
  std::atomic<uint64_t> sequence_{0};  // odd while a write is under way
  std::atomic<int64_t> count_{0};      // blocks recorded since the last Clear
};

}  // namespace engine
