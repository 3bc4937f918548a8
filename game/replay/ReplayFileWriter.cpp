/*
 * Runs replay writes on one background thread that the first Write starts. Callers queue jobs, Run
 * takes them in order, and each outcome waits in done_ for TakeDone. One mutex guards the queue,
 * the outcomes and both flags.
 */
#include "game/replay/ReplayFileWriter.h"

#include <utility>

#include "engine/storage/FileIo.h"

ReplayFileWriter::~ReplayFileWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ReplayFileWriter::Write(std::filesystem::path file, std::shared_ptr<const Replay> replay) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(file), std::move(replay)});
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_all();
}

std::vector<ReplayFileWriter::Done> ReplayFileWriter::TakeDone() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

void ReplayFileWriter::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ReplayFileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // The wait also ends on stopping_, so the thread returns only once the queue is empty and the
    // destructor's join covers queued files.
    if (jobs_.empty()) return;  // stopping, with everything written
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Marks the job that has left the queue but is not finished; without it WaitUntilIdle could
    // return during the last write.
    busy_ = true;
    lock.unlock();
    Done done{job.file, {}};
    if (engine::WriteFileAtomically(job.file, ReplayToJson(*job.replay), done.error) && written_) written_();
    lock.lock();
    busy_ = false;
    done_.push_back(std::move(done));
    idle_.notify_all();
  }
}
