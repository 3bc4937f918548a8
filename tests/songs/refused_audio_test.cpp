// The remembered verdicts on audio a scan could not use, as files in the data folder: one line
// each, kept while a scan asks for them, gone when none does, and never taken for a file that
// changed since.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/songs/RefusedAudio.h"
#include "storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Orvane::Velmora::RefusedAudio;

// Tests compare the number of names and look for known ones, because the names given to verdict
// files are not assumed.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RefusedAudioFiles, AVerdictIsOnePrintableLineKeptWhileAScanAsksForIt) {
  testing_support::TempFolder data;
  const fs::path cut = data.Write("Songs/cut/music.flac", "not really flac");
  const fs::path other = data.Write("Songs/other/music.ogg", "nor this");
  {
    RefusedAudio first(data.Path());
    // Unprintable bytes are stored as escapes: byte 1 becomes \x01 and the line break \x0a, so the
    // verdict stays on one line with a single break at its end.
    first.Remember(cut, "music.flac: cut\x01off\nhere");
    first.Remember(other, "music.ogg: not audio");
  }
  const fs::path verdicts = data / "RefusedAudio";
  ASSERT_EQ(Names(verdicts).size(), 2u);
  for (const std::string& name : Names(verdicts)) {
    if (Contents(verdicts / name).find("flac") != std::string::npos) {
      EXPECT_EQ(Contents(verdicts / name), "music.flac: cut\\x01off\\x0ahere\n");
    }
  }

  // A verdict edited by hand is still read as one printable line.
  for (const std::string& name : Names(verdicts))
    if (Contents(verdicts / name).find("ogg") != std::string::npos) std::ofstream(verdicts / name) << "edited\ttext\n";
  data.Write("RefusedAudio/x.tmp-123-abc", "a save under way");

  // A new object stands for a new scan. It starts with nothing asked for and has only the files to
  // go by.
  RefusedAudio next(data.Path());
  EXPECT_EQ(next.Verdict(cut), "music.flac: cut\\x01off\\x0ahere");
  EXPECT_EQ(next.Verdict(other), "edited\\x09text");
  // The song is replaced after its verdict was asked for, so this scan still keeps the verdict:
  // two verdicts and the temporary file make three.
  fs::remove(other);
  data.Write("Songs/other/music.ogg", "replaced by a new file");
  next.ForgetUnasked();
  EXPECT_EQ(Names(verdicts).size(), 3u) << "both asked for in this scan, and the temporary file";

  RefusedAudio third(data.Path());
  EXPECT_EQ(third.Verdict(cut), "music.flac: cut\\x01off\\x0ahere");
  // Asking is not enough to keep a verdict; it must also still match the file. This one no longer
  // does, so three files become two.
  EXPECT_FALSE(third.Verdict(other)) << "a new file under the old name is tried again";
  third.ForgetUnasked();
  ASSERT_EQ(Names(verdicts).size(), 2u) << "the replaced file's verdict goes; the temporary file stays";
  EXPECT_TRUE(Names(verdicts).count("x.tmp-123-abc"));
}

TEST(RefusedAudioFiles, APermissionChangeIsANewTry) {
  testing_support::TempFolder data;
  const fs::path cut = data.Write("Songs/cut/music.flac", "not really flac");
  // Each temporary object lasts for one statement, so the verdict can only pass between them
  // through the data folder.
  RefusedAudio(data.Path()).Remember(cut, "damaged");
  EXPECT_EQ(RefusedAudio(data.Path()).Verdict(cut), "damaged");
  // Changing permissions leaves the file's bytes and modification time alone, yet the old verdict
  // must no longer apply: a file that could not be read before may be readable now.
  fs::permissions(cut, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(RefusedAudio(data.Path()).Verdict(cut));
}

}  // namespace
