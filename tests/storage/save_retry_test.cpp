// A save that fails (full disk, read-only folder) is tried again after the save delay, never at
// once in a loop, and the retry takes the change to disk by itself once the disk can take it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/Preferences.h"
#include "storage/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(SaveRetry, AFailedRunIsTriedAgainOnlyAfterTheDelay) {
  constexpr auto kDelay = std::chrono::milliseconds(250);
  std::mutex mutex;
  std::vector<Clock::time_point> runs;
  const auto runCount = [&] {
    std::lock_guard lock(mutex);
    return runs.size();
  };
  {
    engine::BackgroundWriter writer(
        [&](std::string& error) {
          std::lock_guard lock(mutex);
          runs.push_back(Clock::now());
          error = "disk full";
          return false;
        },
        kDelay);
    writer.Changed();
    writer.Flush();
    for (int i = 0; i < 1000 && runCount() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(runCount(), 4u) << "a failed write is tried again";
    EXPECT_EQ(writer.TakeFailures(), std::vector<std::string>{"disk full"}) << "reported once for the run of failures";
    // (Stopping the writer runs the job once more at once: that last run is not a retry.)
    std::lock_guard lock(mutex);
    for (size_t i = 1; i < runs.size(); ++i)
      EXPECT_GE(runs[i] - runs[i - 1], kDelay - std::chrono::milliseconds(1)) << "retry " << i << " came before the delay";
  }
}

TEST(SaveRetry, TheRetryWritesTheChangeOnceTheFolderCanBeMadeWithoutAnotherCall) {
  testing_support::TempFolder folder;
  {
    std::ofstream blocker(folder / "data");
    blocker << "a file where the folder should be";
  }
  const auto file = folder / "data" / "prefs.json";
  engine::LogCapture log;
  engine::Preferences prefs(file);
  prefs.StartBackgroundSaving(std::chrono::milliseconds(100));
  prefs.SetInt("Velmora.Gold", 70);
  EXPECT_FALSE(prefs.Save()) << "the first write fails";
  std::filesystem::remove(folder / "data");
  bool written = false;
  for (int i = 0; i < 1000 && !written; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    written = std::filesystem::exists(file) && engine::Preferences(file).GetInt("Velmora.Gold") == 70;
  }
  EXPECT_TRUE(written) << "the retry after the delay writes the pending change";
  prefs.StopBackgroundSaving();
  EXPECT_EQ(engine::Preferences(file).GetInt("Velmora.Gold"), 70);
}

// Forgetting a key is a change like any other: with background saving it reaches the file unasked.
TEST(SaveRetry, AForgottenKeyLeavesTheFileWithoutASaveCall) {
  testing_support::TempFolder folder;
  const auto file = folder / "prefs.json";
  engine::Preferences prefs(file);
  prefs.SetInt("Velmora.Gold", 70);
  prefs.SetInt("Selected", 2);
  ASSERT_TRUE(prefs.Save());
  prefs.StartBackgroundSaving(std::chrono::milliseconds(50));
  prefs.DeleteKey("Velmora.Gold");
  bool gone = false;
  for (int i = 0; i < 1000 && !gone; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    gone = !engine::Preferences(file).HasKey("Velmora.Gold");
  }
  EXPECT_TRUE(gone) << "the deletion reached the file without a save or a flush";
  EXPECT_EQ(engine::Preferences(file).GetInt("Selected"), 2);
}

}  // namespace
