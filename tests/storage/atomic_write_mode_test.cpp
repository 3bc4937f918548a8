// A file written whole for the first time gets the permissions its kind of file needs: the
// profile's files stay the owner's, charts and songs can be read by whoever plays them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "engine/storage/FileIo.h"
#include "storage/TempFolder.h"

namespace {

mode_t ModeOf(const std::filesystem::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0);
  return st.st_mode & 07777;
}

}  // namespace

TEST(AtomicWrite, ANewFileGetsTheModeOfItsKindAndAnOldOneKeepsItsOwn) {
  testing_support::TempFolder folder;
  const mode_t oldMask = ::umask(027);
  struct Case {
    engine::NewFileAccess access;
    mode_t expected;
  };
  for (const Case& c : {Case{engine::NewFileAccess::ownerOnly, 0600}, Case{engine::NewFileAccess::likeAnyNewFile, 0640}}) {
    const auto file = folder.Path() / ("new-" + std::to_string(c.expected));
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomically(file, "x", error, c.access)) << error;
    EXPECT_EQ(ModeOf(file), c.expected);
    std::filesystem::permissions(file, std::filesystem::perms(0604));
    ASSERT_TRUE(engine::WriteFileAtomically(file, "y", error, c.access)) << error;
    EXPECT_EQ(ModeOf(file), 0604u);
  }
  ::umask(oldMask);
}
