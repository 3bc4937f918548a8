/*
 * Runs the save job on one thread, which sleeps until announced and written change counts differ
 * or a flush or stop is wanted. Callers update this state under mutex_ and signal wake_; Run
 * signals done_ after each job for FlushAndWait. The mutex is released during the job, so
 * announcing a change need not wait for the write.
 */
#include "engine/storage/BackgroundWriter.h"

#include <utility>

namespace engine {

// The thread starts here and uses the other members, so thread_ must stay the last one declared.
BackgroundWriter::BackgroundWriter(Job job, std::chrono::milliseconds delay)
    : job_(std::move(job)), delay_(delay), thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void BackgroundWriter::Changed() {
  {
    std::lock_guard lock(mutex_);
    if (changes_ == written_) firstUnwritten_ = std::chrono::steady_clock::now();
    ++changes_;
  }
  wake_.notify_one();
}

void BackgroundWriter::Flush() {
  {
    std::lock_guard lock(mutex_);
    flushWanted_ = true;
  }
  wake_.notify_one();
}

bool BackgroundWriter::FlushAndWait() {
  std::unique_lock lock(mutex_);
  const uint64_t target = changes_;
  const uint64_t failedBefore = failedRuns_;
  if (written_ >= target) return true;
  flushWanted_ = true;
  wake_.notify_one();
  done_.wait(lock, [&] { return written_ >= target || failedRuns_ > failedBefore; });
  return written_ >= target;
}

std::vector<std::string> BackgroundWriter::TakeFailures() {
  std::lock_guard lock(mutex_);
  return std::exchange(failures_, {});
}

void BackgroundWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || flushWanted_ || changes_ != written_; });
    if (changes_ == written_) {
      flushWanted_ = false;
      if (stopping_) return;
      continue;
    }
    // Gather the burst: wait out the delay unless a flush or the stop comes first.
    if (!stopping_ && !flushWanted_)
      wake_.wait_until(lock, firstUnwritten_ + delay_, [&] { return stopping_ || flushWanted_; });
    flushWanted_ = false;
    // Taken before unlocking: with 5 changes here and a sixth during the job, written_ becomes 5
    // and the loop runs again.
    const uint64_t covered = changes_;
    lock.unlock();
    std::string error;
    const bool ok = job_(error);  // the job's snapshot is at least as new as `covered`
    lock.lock();
    if (ok) {
      written_ = covered;
      failing_ = false;
      if (changes_ != written_) firstUnwritten_ = std::chrono::steady_clock::now();
    } else {
      ++failedRuns_;
      if (!failing_) failures_.push_back(error);
      failing_ = true;
      firstUnwritten_ = std::chrono::steady_clock::now();  // retry after the delay
    }
    done_.notify_all();
    // While stopping, a failed run ends the thread, so a write that keeps failing cannot hold up
    // join(); after a success it ends only when no change is left.
    if (stopping_ && (ok ? changes_ == written_ : true)) return;
  }
}

}  // namespace engine
