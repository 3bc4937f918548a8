/*
 * Fills a ring with decoded frames on a worker thread and hands them out to a voice. Prefetch and
 * Pull choose where the window from start_ to start_ + count_ lies, and Work extends its end one
 * chunk at a time, all under mutex_. A seek only records the new position; the worker moves the
 * decoder just before its next read. wakeWorker_ tells of a seek, freed room or quitting,
 * dataReady_ of new frames or the end.
 */
#include "engine/audio/AudioStream.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/audio/SoundFile.h"

namespace engine {

// Members initialise in declaration order, so channels_ and the ring's size read clip_, not the
// parameter already moved from.
AudioStream::AudioStream(ClipHandle clip)
    : clip_(std::move(clip)), channels_(clip_->Channels()), ring_(static_cast<size_t>(kCapacityFrames) * channels_) {}

AudioStream::~AudioStream() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wakeWorker_.notify_all();
  // Joined outside the lock, because the worker must take mutex_ again to see quit_ and leave.
  if (worker_.joinable()) worker_.join();
}

void AudioStream::StartLocked() {
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
}

void AudioStream::SeekLocked(int64_t frame) {
  ++generation_;
  start_ = frame;
  count_ = 0;
  decodeAt_ = frame;
  seekPending_ = true;
  ended_ = false;
  wakeWorker_.notify_all();
}

void AudioStream::Prefetch(int64_t frame) {
  std::lock_guard lock(mutex_);
  StartLocked();
  if (frame < start_ || frame > start_ + count_) SeekLocked(frame);
}

int AudioStream::Pull(int64_t first, int count, float* out, bool wait) {
  std::unique_lock lock(mutex_);
  StartLocked();
  if (first < start_ || first > decodeAt_ + kCapacityFrames) {
    SeekLocked(first);
  } else if (first <= start_ + count_) {
    count_ -= first - start_;
    start_ = first;
    wakeWorker_.notify_all();
  } else {
    // Ahead of the decoder but close: it drops what it decodes before `first`.
    start_ = first;
    count_ = 0;
  }
  const int64_t left = std::max<int64_t>(0, clip_->FrameCount() - first);
  // Frames past the clip's end are not expected: with 1000 frames, first 900 and count 200, wanted
  // is 100, so a short last read is no underrun.
  const int64_t wanted = std::min<int64_t>(count, left);
  if (wait && count_ < wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    dataReady_.wait_until(lock, deadline, [&] { return count_ >= wanted || ended_ || quit_; });
  }
  const int n = static_cast<int>(std::min<int64_t>(count, count_));
  if (n < wanted) ++underruns_;
  for (int done = 0; done < n;) {
    // A copy that crosses the ring's end is split: 1024 frames from 65000 copy 536 up to slot
    // 65535, then 488 from slot 0.
    const int64_t slot = (first + done) % kCapacityFrames;
    const int run = static_cast<int>(std::min<int64_t>(n - done, kCapacityFrames - slot));
    std::memcpy(out + static_cast<size_t>(done) * channels_, ring_.data() + slot * channels_,
                sizeof(float) * static_cast<size_t>(run) * channels_);
    done += run;
  }
  return n;
}

int64_t AudioStream::Underruns() const {
  std::lock_guard lock(mutex_);
  return underruns_;
}

std::string AudioStream::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void AudioStream::Work() {
  std::string openError;
  std::unique_ptr<SoundFile> file = clip_->OpenStream(openError);
  std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * channels_);
  std::unique_lock lock(mutex_);
  if (!file) {
    error_ = openError;
    ended_ = true;
    dataReady_.notify_all();
  }
  while (!quit_) {
    if (!file || ended_ || (!seekPending_ && count_ + kChunkFrames > kCapacityFrames)) {
      wakeWorker_.wait(lock, [&] { return quit_ || (file && (seekPending_ || (!ended_ && count_ + kChunkFrames <= kCapacityFrames))); });
      continue;
    }
    const uint64_t generation = generation_;
    const int64_t at = decodeAt_;
    const bool seek = seekPending_;
    seekPending_ = false;
    lock.unlock();
    bool ok = !seek || file->Seek(at);
    const int64_t got = ok ? file->Read(chunk.data(), kChunkFrames) : -1;
    lock.lock();
    // The newer seek has set seekPending_ again, so the next pass starts from its position.
    if (generation != generation_) continue;  // a seek came meanwhile: this chunk is of no use
    if (got <= 0) {
      if (got < 0) error_ = file->Error();
      ended_ = true;
      dataReady_.notify_all();
      continue;
    }
    const int64_t end = at + got;
    decodeAt_ = end;
    if (end > start_) {
      const int64_t from = std::max(at, start_);
      for (int64_t f = from; f < end; ++f)
        std::memcpy(ring_.data() + (f % kCapacityFrames) * channels_, chunk.data() + (f - at) * channels_,
                    sizeof(float) * static_cast<size_t>(channels_));
      // Cannot exceed the ring: a chunk of room was free before decoding, and without a seek
      // start_ only moves forward.
      count_ = end - start_;
    }
    dataReady_.notify_all();
  }
}

}  // namespace engine
