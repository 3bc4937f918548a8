// The song registry (user-songs.json) as the outside can leave it: not a file, endless, of the
// wrong shape, nested without end; and song names that are bytes, not text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "audio/AudioTestFiles.h"
#include "engine/core/Printable.h"
#include "game/songs/SongRegistry.h"

namespace {

namespace fs = std::filesystem;
using Orvane::Velmora::FoundSong;
using Orvane::Velmora::PlaceSongs;
using Orvane::Velmora::RegistryEntry;
using Orvane::Velmora::SongRegistry;

// Two tests put the registry through SongRegistry's Read and Write with content the game did not
// produce. The first plants ten unusable things at the registry's path, one per fresh scratch
// folder, and expects Read to return no entries, give one printable line of problem text and move
// the thing aside. The second sends names that are not UTF-8 through PlaceSongs, Write and Read,
// then places the same songs again and expects the same IDs. The helper here writes raw bytes over
// what was there and does not report a failed write.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }

bool IsOneLine(const std::string& text) { return text.find('\n') == std::string::npos && engine::Printable(text) == text; }

struct DamagedRegistry {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* says;
};

TEST(SongRegistryFile, WhatIsNotTheGamesFileIsKeptAsideWithOneLineAndTheOrderStartsAgain) {
  // The brackets balance, so depth is the only thing wrong with this text. A parser that recurses
  // once per level could run out of stack unless the 128-level limit stops it on the way down.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // The id 4294967301 is 2^32 + 5: narrowed to a 32-bit int unchecked, it would pass as song 5.
  // The last case is valid JSON with an empty list, but its 5u << 20 = 5,242,880 spaces exceed 4
  // MiB (4,194,304), so only its size can refuse it.
  const DamagedRegistry cases[] = {
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "not a regular file"},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "not a regular file"},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file"},
      {"songs as text", [](const fs::path& f) { Write(f, R"({"songs":"x"})"); }, "songs is not a list"},
      {"a song as a number", [](const fs::path& f) { Write(f, R"({"version":2,"songs":[3]})"); }, "songs[0] is not an object"},
      {"a title as a number", [](const fs::path& f) { Write(f, R"({"songs":[{"title":7}]})"); }, "songs[0].title is not text"},
      {"an id past int", [](const fs::path& f) { Write(f, R"({"songs":[{"title":"a","id":4294967301}]})"); }, "songs[0].id is not a whole number"},
      {"titles as an object", [](const fs::path& f) { Write(f, R"({"titles":{}})"); }, "titles is not a list"},
      {"nesting 200,000 deep", [&](const fs::path& f) { Write(f, "{\"songs\":" + deep + "}"); }, "nested deeper than 128 levels"},
      {"over 4 MiB", [](const fs::path& f) { Write(f, "{\"songs\":[" + std::string(5u << 20, ' ') + "]}"); }, "larger than 4 MiB"},
  };
  for (const DamagedRegistry& c : cases) {
    SCOPED_TRACE(c.name);
    audio_test::ScratchFolder scratch("registry-file");
    const fs::path file = SongRegistry::FileIn(scratch.path());
    // An ASSERT that fails inside one of these functions leaves that function only; the checks
    // below still run.
    c.make(file);
    std::string problem;
    const SongRegistry registry = SongRegistry::Read(file, problem);
    EXPECT_TRUE(registry.entries.empty());
    EXPECT_TRUE(IsOneLine(problem)) << problem;
    EXPECT_EQ(problem.rfind(file.string() + ": ", 0), 0u) << problem;
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    EXPECT_NE(problem.find("kept it as user-songs.json.corrupt-"), std::string::npos) << problem;
    // symlink_status does not follow links, so for the /dev/zero case this asks whether the link
    // itself is gone, not whether its target exists.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "moved aside, so the next write makes a good file";
  }
}

TEST(SongRegistryFile, NamesThatAreNotUtf8AreWrittenAndKeepTheirSongAcrossRuns) {
  audio_test::ScratchFolder scratch("registry-names");
  const fs::path file = SongRegistry::FileIn(scratch.path());
  // A folder named in Latin-1, one with bytes of no encoding, one with terminal escapes.
  const std::vector<FoundSong> found = {{"Caf\xe9", scratch.path() / "caf\xe9"},
                                        {"bad\xff\xfe", scratch.path() / "bad\xff\xfe"},
                                        {"red", scratch.path() / "esc\x1b[31mred\x07"}};
  const auto first = PlaceSongs({}, found, {"Built In"});
  std::string error;
  ASSERT_TRUE(first.registry.Write(file, error)) << error;
  std::string problem;
  const SongRegistry read = SongRegistry::Read(file, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_EQ(read.entries.size(), 3u);
  // What was stored must already be printable, so the second PlaceSongs has to match the raw
  // folder paths in found against that stored form.
  for (const RegistryEntry& e : read.entries) EXPECT_TRUE(IsOneLine(e.folder) && IsOneLine(e.title)) << e.folder;
  // The next run finds every song where it was: same IDs, no records to move.
  const auto again = PlaceSongs(read, found, {"Built In"});
  EXPECT_EQ(again.ids, first.ids);
  EXPECT_TRUE(again.moves.empty());
  EXPECT_EQ(again.registry, read);
}

}  // namespace
