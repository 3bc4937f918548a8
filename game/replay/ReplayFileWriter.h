// Writes replay files on a thread of its own: the frame thread hands a finished run over and goes
// on; the writer turns it into JSON and writes it atomically. What came of each write is collected
// for the frame thread to take when it likes (TakeDone), so nobody waits for a disk.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/replay/Replay.h"

class ReplayFileWriter {
 public:
  struct Done {
    std::filesystem::path file;
    std::string error;  // empty: written
  };

  ReplayFileWriter() = default;
  // Writes what is still queued, then ends the thread.
  ~ReplayFileWriter();
  ReplayFileWriter(const ReplayFileWriter&) = delete;
  ReplayFileWriter& operator=(const ReplayFileWriter&) = delete;

  // Runs on the writer's thread after each file written. Set it before the first write.
  void SetWrittenHook(std::function<void()> hook) { written_ = std::move(hook); }
  // Never waits for the disk (at most a short lock).
  void Write(std::filesystem::path file, std::shared_ptr<const Replay> replay);
  std::vector<Done> TakeDone();
  // Waits until every write asked for so far is done (quitting, tests).
  void WaitUntilIdle();

 private:
  struct Job {
    std::filesystem::path file;
    std::shared_ptr<const Replay> replay;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  std::vector<Done> done_;
  bool busy_ = false;
  bool stopping_ = false;
  std::function<void()> written_;
  std::thread thread_;
};
