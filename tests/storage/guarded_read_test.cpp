// The one guard before every reader of outside files parses: a regular file within the limit is
// read whole; anything else says what it found and reads nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/storage/FileIo.h"
#include "storage/TempFolder.h"

using Outcome = engine::GuardedRead::Outcome;

// Each case has its own kind of entry on the disk, so a wrong outcome points at one branch of the
// guard.
TEST(GuardedRead, ReadsOnlyARegularFileWithinTheLimit) {
  testing_support::TempFolder folder;
  folder.Write("small.json", "{}");
  folder.Write("large.json", std::string(11, 'x'));
  std::filesystem::create_directories(folder / "folder.json");
  struct Case {
    const char* name;
    Outcome outcome;
    std::uintmax_t size;
  };
  // The limit is 10 bytes: the 2 bytes of small.json fit, the 11 of large.json are one too many.
  // The size is expected only with tooLarge; a successful read leaves it 0.
  const Case cases[] = {
      {"small.json", Outcome::read, 0},
      {"missing.json", Outcome::missing, 0},
      {"folder.json", Outcome::notRegular, 0},
      {"large.json", Outcome::tooLarge, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string contents;
    const engine::GuardedRead read = engine::ReadGuardedFile(folder / c.name, 10, contents);
    EXPECT_EQ(read.outcome, c.outcome);
    EXPECT_EQ(read.Read(), c.outcome == Outcome::read);
    EXPECT_EQ(read.size, c.size);
    EXPECT_EQ(contents, c.outcome == Outcome::read ? "{}" : "");
  }
}

TEST(GuardedRead, AFileThatCannotBeOpenedGivesTheSystemsReason) {
  // Permission bits do not stop root, so the open would succeed and there would be no reason to
  // check.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  testing_support::TempFolder folder;
  const auto file = folder.Write("locked.json", "{}");
  // Only the file loses its bits; its folder stays writable, so TempFolder can still remove it.
  std::filesystem::permissions(file, std::filesystem::perms::none);
  std::string contents;
  const engine::GuardedRead read = engine::ReadGuardedFile(file, 10, contents);
  EXPECT_EQ(read.outcome, Outcome::unreadable);
  EXPECT_EQ(read.errorNumber, EACCES);
  EXPECT_FALSE(read.reason.empty());
}
