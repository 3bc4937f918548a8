// Preferences on the file systems players have: a file reached through a symbolic link, a file
// with its own permission bits, a file or folder this user may not touch.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "storage/TempFolder.h"

using engine::LogCapture;
using engine::LogChannel;
using engine::Preferences;
using testing_support::ReadText;
using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

// Follows links, so a link gives its target's mode. The mask drops the file type and keeps the
// permission, setuid, setgid and sticky bits.
mode_t ModeOf(const fs::path& file) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  return info.st_mode & 07777;
}

// Runs `check` in a child process as an ordinary user (root reads every file whatever its bits);
// it returns what failed, empty when all held.
std::string AsOrdinaryUser(const std::function<std::string()>& check) {
  // The child works on a copy of this process's memory, so its result can only come back as bytes
  // through the pipe.
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string failure;
    // The group has to change first: once the user is no longer root, the process may not change
    // its group.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) failure = "cannot become another user";
    if (failure.empty()) failure = check();
    // An empty result writes nothing and exits 0. Leaving by _exit skips destructors and exit
    // handlers, so the child's copy of the test never removes the parent's TempFolder.
    if (::write(pipeEnds[1], failure.data(), failure.size()) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string failure;
  char buffer[512];
  // Reads until end of file, which comes only when every write end is closed; that is why the
  // parent closes its own before this loop.
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, static_cast<size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that crashed may have sent nothing, which would look like success; this makes the
  // result non-empty.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failure += " (the check's process failed)";
  return failure;
}

}  // namespace

TEST(PreferencesFiles, SavesGoThroughASymbolicLinkAndKeepTheFilesMode) {
  TempFolder folder;
  const auto target = folder.Write("real/prefs.json", "{\"Velmora.Gold\": 5}");
  ::chmod(target.c_str(), 0640);
  fs::create_directories(folder / "data");
  const auto link = folder / "data" / "prefs.json";
  // A relative target is resolved from the folder holding the link: data/../real/prefs.json.
  fs::create_symlink("../real/prefs.json", link);
  // It lies in real/, not beside the link, so clearing it requires the store to search the
  // target's folder.
  const auto leftover = folder.Write("real/prefs.json.tmp-Ab12Cd", "from a save killed before its rename");

  Preferences prefs(link);
  EXPECT_EQ(prefs.GetInt("Velmora.Gold"), 5);
  EXPECT_FALSE(fs::exists(leftover)) << "a killed save's temporary file beside the target is cleared at start";
  prefs.SetInt("Velmora.Gold", 6);
  ASSERT_TRUE(prefs.Save());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << "the link is kept";
  EXPECT_NE(ReadText(target).find("6"), std::string::npos) << "the link's target holds the new value";
  EXPECT_EQ(ModeOf(target), 0640u);

  // A link to a file not made yet: the save makes the file where the link points.
  const auto dangling = folder / "data" / "later.json";
  fs::create_symlink(folder / "real" / "later.json", dangling);
  Preferences later(dangling);
  later.SetInt("a", 1);
  ASSERT_TRUE(later.Save());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dangling)));
  EXPECT_TRUE(fs::is_regular_file(folder / "real" / "later.json"));
}

TEST(PreferencesFiles, AnUnreadableFileIsReportedLeftInPlaceAndNeverWrittenOver) {
  TempFolder folder;
  // mkdtemp makes the folder for its owner alone. Opening it lets the other user in and lets them
  // rename files there, so the file staying in place is the store's choice.
  fs::permissions(folder.Path(), fs::perms::all);
  const std::string original = "{\"Velmora.Gold\": 900}";
  const auto file = folder.Write("prefs.json", original);
  ::chmod(file.c_str(), 0600);
  const std::string failure = AsOrdinaryUser([&]() -> std::string {
    LogCapture log;
    Preferences prefs(file);
    if (prefs.Count() != 0) return "values were read";
    // The count is tested first, so that Texts(...)[0] is read only when there is an entry.
    if (log.Count(LogChannel::Error) != 1 || log.Texts(LogChannel::Error)[0].find("cannot be read") == std::string::npos ||
        log.Texts(LogChannel::Error)[0].find(file.string()) == std::string::npos)
      return "no one report naming the file";
    prefs.SetInt("Velmora.Gold", 1);
    // Both calls must return false: the first refusal may not make the second look as if nothing
    // were pending.
    if (prefs.Save() || prefs.Save()) return "a save claimed success";
    if (log.Count(LogChannel::Error) != 1) return "the refused saves repeated the report";
    return {};
  });
  EXPECT_EQ(failure, "");
  EXPECT_EQ(ReadText(file), original) << "the file is untouched";
  // Counts the folder's entries; a copy moved aside or a temporary file left behind would make it
  // 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1) << "nothing moved aside";
}

TEST(PreferencesFiles, AReadOnlyFolderFailsTheSaveAndKeepsTheOldFile) {
  TempFolder folder;
  fs::permissions(folder.Path(), fs::perms::all);
  // Mode 0555 lets the user enter and list the folder but not create files in it, while 0644 keeps
  // the file readable: the load works and only the save fails. After the check 0755 is put back so
  // that the folder can be emptied.
  const auto locked = folder / "locked";
  const auto file = folder.Write("locked/prefs.json", "{\"Velmora.Gold\": 7}");
  ::chmod(file.c_str(), 0644);
  ::chmod(locked.c_str(), 0555);
  const std::string failure = AsOrdinaryUser([&]() -> std::string {
    LogCapture log;
    Preferences prefs(file);
    if (prefs.GetInt("Velmora.Gold") != 7) return "the file was not read";
    prefs.SetInt("Velmora.Gold", 8);
    if (prefs.Save()) return "the save claimed success";
    if (log.Count(LogChannel::Error) != 1 || log.Texts(LogChannel::Error)[0].find(file.string()) == std::string::npos)
      return "the failed save was not reported with the file";
    return {};
  });
  ::chmod(locked.c_str(), 0755);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(ReadText(file), "{\"Velmora.Gold\": 7}");
}
