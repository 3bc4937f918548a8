// The decoded frames of a streamed clip, a little ahead of where a voice plays: a worker thread
// decodes into a ring of about a second and a half; the voice takes what is ready. Nothing is
// decoded until the first Prefetch or Pull, so a run that never renders never decodes.
//
// Threads: Prefetch, Pull and the destructor may come from any thread, one at a time (the voice's
// source serialises them); the worker is the only one that touches the decoder. Locks are held
// only to move indices and copy frames, never while decoding.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioStream {
 public:
  static constexpr int kCapacityFrames = 65536;
  static constexpr int kChunkFrames = 4096;

  explicit AudioStream(ClipHandle clip);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Asks for frames from `frame` on to be made ready (starts the worker); returns at once.
  void Prefetch(int64_t frame);
  // Copies the ready frames [first, first + count) into `out` (interleaved, the clip's channels)
  // and returns how many it copied from `first` on; frames before `first` are let go. A position
  // outside what is buffered moves the decoder there. `wait`: block until the frames are decoded
  // (offline rendering only; the device thread never waits).
  int Pull(int64_t first, int count, float* out, bool wait);

  // Pulls that found fewer frames than asked (the device played silence meanwhile).
  int64_t Underruns() const;
  // What went wrong in the worker (opening or decoding), empty while all is well.
  std::string Error() const;

 private:
  void StartLocked();
  void SeekLocked(int64_t frame);
  void Work();

  const ClipHandle clip_;
  const int channels_;
  mutable std::mutex mutex_;
  std::condition_variable wakeWorker_;
  std::condition_variable dataReady_;
  std::vector<float> ring_;   // frame f lives at slot f % kCapacityFrames
  int64_t start_ = 0;         // first buffered frame
  int64_t count_ = 0;         // buffered frames from start_
  int64_t decodeAt_ = 0;      // the frame the worker decodes next
  uint64_t generation_ = 0;   // changes with every seek, so a chunk decoded before it is dropped
  bool seekPending_ = true;   // the decoder must move to decodeAt_ first
  bool ended_ = false;        // the decoder reached the end of the file (or failed)
  bool quit_ = false;
  int64_t underruns_ = 0;
  std::string error_;
  std::thread worker_;
};

}  // namespace engine
