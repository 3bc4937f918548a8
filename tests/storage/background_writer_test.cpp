// The save thread's promises, checked without timing: with an hour's delay only a flush, a wait or
// the stop can make the job run, so every count below is exact.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "engine/storage/BackgroundWriter.h"

namespace {

using engine::BackgroundWriter;
constexpr std::chrono::hours kNeverByItself{1};

// A job that always succeeds and counts its runs.
BackgroundWriter::Job Counting(std::atomic<int>& runs) {
  return [&runs](std::string&) {
    ++runs;
    return true;
  };
}

TEST(BackgroundWriter, ABurstOfChangesIsWrittenByOneRun) {
  std::atomic<int> runs = 0;
  BackgroundWriter writer(Counting(runs), kNeverByItself);
  for (int i = 0; i < 100; ++i) writer.Changed();
  EXPECT_TRUE(writer.FlushAndWait());
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(writer.FlushAndWait()) << "nothing new: already written";
  EXPECT_EQ(runs, 1) << "a wait with nothing pending runs nothing";
  writer.Changed();
  EXPECT_TRUE(writer.FlushAndWait());
  EXPECT_EQ(runs, 2);
}

TEST(BackgroundWriter, StoppingWritesWhatIsPendingAndNothingElse) {
  for (const bool pending : {false, true}) {
    std::atomic<int> runs = 0;
    {
      BackgroundWriter writer(Counting(runs), kNeverByItself);
      if (pending) writer.Changed();
    }
    EXPECT_EQ(runs, pending ? 1 : 0) << "pending " << pending;
  }
}

// A change announced while a run is writing is newer than that run's snapshot: it needs a run of
// its own, and announcing it does not wait for the disk.
TEST(BackgroundWriter, AChangeDuringARunGetsAnotherRun) {
  std::promise<void> started, release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> runs = 0;
  BackgroundWriter writer(
      [&](std::string&) {
        if (++runs == 1) {
          started.set_value();
          released.wait();
        }
        return true;
      },
      kNeverByItself);
  writer.Changed();
  writer.Flush();
  started.get_future().wait();
  writer.Changed();  // returns while the first run is still blocked
  release.set_value();
  EXPECT_TRUE(writer.FlushAndWait());
  EXPECT_EQ(runs, 2);
}

TEST(BackgroundWriter, AFailureIsReportedOnceUntilARunSucceeds) {
  std::atomic<int> failuresLeft = 2;
  std::atomic<int> runs = 0;
  BackgroundWriter writer(
      [&](std::string& error) {
        ++runs;
        if (failuresLeft-- > 0) {
          error = "disk full (" + std::to_string(runs) + ")";
          return false;
        }
        return true;
      },
      kNeverByItself);
  writer.Changed();
  EXPECT_FALSE(writer.FlushAndWait());
  EXPECT_FALSE(writer.FlushAndWait()) << "the change is still not written";
  EXPECT_EQ(writer.TakeFailures(), std::vector<std::string>{"disk full (1)"}) << "one report for the run of failures";
  EXPECT_TRUE(writer.FlushAndWait()) << "the retry writes the change";
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(writer.TakeFailures().empty());

  failuresLeft = 1;
  writer.Changed();
  EXPECT_FALSE(writer.FlushAndWait());
  EXPECT_EQ(writer.TakeFailures(), std::vector<std::string>{"disk full (4)"}) << "a new run of failures is reported";
}

}  // namespace
