// The made-chart cache's folder for a song: the same sources made the same way share one, and any
// change a player can make to a source (its bytes anywhere, its time, how the chart is made) gives
// another, so a stale chart is never used.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "game/songs/SongCache.h"
#include "storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Orvane::Velmora::MadeChartFolder;

fs::path Key(const fs::path& data, const std::string& how, const fs::path& file) {
  std::string error;
  const fs::path folder = MadeChartFolder(data, how, {file}, error);
  EXPECT_TRUE(error.empty()) << error;
  return folder;
}

// Sets the file's modification time to exactly `sec`.`nsec`.
void SetTime(const fs::path& file, time_t sec, long nsec) {
  const timespec times[2] = {{sec, nsec}, {sec, nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << std::strerror(errno);
}

TEST(SongCacheKey, AnyChangeToASourceOrToHowTheChartIsMadeGivesAnotherFolder) {
  testing_support::TempFolder folder;
  const std::string original(1 << 20, 'a');  // 1 MiB: first, middle and last blocks apart
  const fs::path audio = folder.Write("song/audio.ogg", original);
  SetTime(audio, 1'700'000'000, 500);
  const fs::path first = Key(folder.Path(), "charted", audio);
  EXPECT_EQ(first.parent_path(), folder / "SongCache");
  EXPECT_EQ(first.filename().string().size(), 16u);
  EXPECT_EQ(Key(folder.Path(), "charted", audio), first) << "nothing changed";
  EXPECT_NE(Key(folder.Path(), "converted", audio), first) << "made another way";

  struct Case {
    const char* what;
    size_t at;  // the byte changed, or npos for none
    long nsec;
  };
  for (const Case& c : {Case{"a byte in the middle", original.size() / 2 + 10, 500},
                        Case{"the first byte", 0, 500}, Case{"the last byte", original.size() - 1, 500},
                        Case{"only the time, by a nanosecond", std::string::npos, 501}}) {
    std::string changed = original;
    if (c.at != std::string::npos) changed[c.at] = 'b';
    folder.Write("song/audio.ogg", changed);
    SetTime(audio, 1'700'000'000, c.nsec);
    EXPECT_NE(Key(folder.Path(), "charted", audio), first) << c.what;
    folder.Write("song/audio.ogg", original);
    SetTime(audio, 1'700'000'000, 500);
    EXPECT_EQ(Key(folder.Path(), "charted", audio), first) << "put back after " << c.what;
  }
}

TEST(SongCacheKey, ASourceThatCannotBeReadIsNamed) {
  testing_support::TempFolder folder;
  std::string error;
  const fs::path missing = folder / "song" / "gone.ogg";
  EXPECT_TRUE(MadeChartFolder(folder.Path(), "charted", {missing}, error).empty());
  EXPECT_EQ(error, missing.string() + ": cannot be read (No such file or directory)");
}

}  // namespace
