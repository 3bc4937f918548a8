// Two games sharing one preferences file: the start of one removes only the temporary files no
// live process owns; and a save that fails as the game closes says the changes are lost.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogChannel;
using engine::Preferences;
using testing_support::TempFolder;

// The pid of a process that has ended (and been reaped).
pid_t EndedPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST(PreferencesLeftovers, OnlyTemporaryFilesOfEndedProcessesAreRemoved) {
  const struct {
    std::string name;
    bool kept;
  } cases[] = {
      {"prefs.json.tmp-" + std::to_string(::getpid()) + "-a1B2c3", true},  // this process is saving now
      {"prefs.json.tmp-1-a1B2c3", true},                                   // init never ends
      {"prefs.json.tmp-" + std::to_string(EndedPid()) + "-a1B2c3", false},  // a killed save's
      {"prefs.json.tmp-Ab12Cd", false},                                     // an older game's, without a pid
      {"prefs.json.tmp-99999999999999999999-x", false},                     // no pid can be that large
      {"other.json.tmp-Ab12Cd", true},                                      // another file's
  };
  TempFolder folder;
  for (const auto& c : cases) folder.Write(c.name, "a save's temporary file");
  Preferences prefs(folder / "prefs.json");
  for (const auto& c : cases) EXPECT_EQ(fs::exists(folder / c.name), c.kept) << c.name;
}

TEST(PreferencesLeftovers, ASaveThatFailsOnClosingSaysTheChangesAreLost) {
  TempFolder folder;
  LogCapture log;
  {
    Preferences prefs(folder / "prefs.json");
    prefs.StartBackgroundSaving(std::chrono::milliseconds(1));
    prefs.SetInt("Velmora.Gold", 7);
    // No file may grow past 0 bytes: every save fails, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    prefs.StopBackgroundSaving();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, SIG_DFL);
  }
  ASSERT_EQ(log.Count(LogChannel::Error), 1);
  EXPECT_TRUE(log.Contains("changes since the last good save are lost"));
  EXPECT_FALSE(log.Contains("tried again"));
}

}  // namespace
