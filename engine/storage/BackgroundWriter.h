// A thread that runs a save job off the calling thread: changes are announced with Changed(), and
// the job runs once per burst of changes (at most `delay` after the first of them), at once after
// Flush(), and a last time when the writer stops. The job takes its own snapshot of what to write,
// so every run writes the newest state and runs never overlap or go back to an older one.
//
// A failed run is retried after the delay; its reason is kept for the owner to report from its own
// thread (TakeFailures), once per run of failures.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class BackgroundWriter {
 public:
  // Runs on the writer thread; returns false and sets `error` when the write failed.
  using Job = std::function<bool(std::string& error)>;

  BackgroundWriter(Job job, std::chrono::milliseconds delay);
  // Runs the job once more if changes are pending, then ends the thread (waits for both).
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Never waits for a run: at most a short lock.
  void Changed();
  void Flush();
  // Flushes and waits until every change announced so far is written, or a run after this call
  // failed; returns whether they were written.
  bool FlushAndWait();
  // Reasons of failed runs not yet taken.
  std::vector<std::string> TakeFailures();

 private:
  void Run();

  Job job_;
  std::chrono::milliseconds delay_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  uint64_t changes_ = 0;         // changes announced
  uint64_t written_ = 0;         // changes covered by the newest successful run
  uint64_t failedRuns_ = 0;
  std::chrono::steady_clock::time_point firstUnwritten_{};
  bool flushWanted_ = false;
  bool stopping_ = false;
  bool failing_ = false;         // the last run failed (its reason was recorded)
  std::vector<std::string> failures_;
  std::thread thread_;
};

}  // namespace engine
