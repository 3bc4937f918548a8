// tools/artgen draws the same bytes for the same catalogue, a different picture for every song and
// ball style, and refuses a picture path that would leave its output folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <string>

#include "storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The single quotes are part of the string, so the shell keeps the path as one word even if the
// build folder has spaces in its name.
const std::string kArtgen = "'" VELMORA_BINARY_DIR "/tools/artgen/artgen'";

// Returns the raw status from std::system, not an exit code: 0 means a clean exit with code 0,
// while other values only tell that the run failed. ExitCode decodes the number.
int Artgen(const fs::path& assets, const fs::path& out) {
  const std::string command = kArtgen + " --assets '" + assets.string() + "' --out '" + out.string() + "' >/dev/null 2>&1";
  return std::system(command.c_str());
}

// `args` reaches the shell unquoted so that it splits into separate options; a caller quotes paths
// itself. Gives -1 when the status is not a normal exit.
int ExitCode(const std::string& args) {
  const int status = std::system((kArtgen + " " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, so a picture missing from the second run
// shows up as a difference from a non-empty first one.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Artgen, DrawsEveryEntryItsOwnPictureTheSameEveryTime) {
  testing_support::TempFolder a, b;
  ASSERT_EQ(Artgen(VELMORA_SOURCE_ASSETS, a.Path()), 0);
  ASSERT_EQ(Artgen(VELMORA_SOURCE_ASSETS, b.Path()), 0);
  std::set<std::string> pictures;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(a.Path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string bytes = Bytes(entry.path());
    EXPECT_EQ(bytes, Bytes(b / fs::relative(entry.path(), a.Path()))) << entry.path() << " differs between runs";
    // insert gives false in `second` when the same bytes are already in the set, which catches two
    // entries sharing one picture.
    EXPECT_TRUE(pictures.insert(bytes).second) << entry.path() << " looks like another picture";
  }
  EXPECT_EQ(files, 5 + 4 + 7 + 2) << "five song discs, four ball styles, seven icons, two backdrops";
  EXPECT_TRUE(fs::exists(a / "Previews/neon-tide.png"));
  EXPECT_TRUE(fs::exists(a / "Previews/Balls/frost.png"));
}

TEST(Artgen, RefusesAPicturePathOutsideItsFolder) {
  testing_support::TempFolder assets, out;
  fs::create_directories(assets / "Tracks");
  fs::create_directories(assets / "Balls");
  // The temporary stream closes at the end of this statement, so the JSON is on disk before the
  // tool starts.
  std::ofstream(assets / "Tracks/bad.json") << R"({"ID": 0, "Title": "Bad", "Preview": "../../escape.png"})";
  EXPECT_NE(Artgen(assets.Path(), out.Path()), 0);
  EXPECT_FALSE(fs::exists(out.Path().parent_path() / "escape.png"));
}

TEST(Artgen, ReadsItsCommandLineAsEveryToolDoes) {
  testing_support::TempFolder out;
  EXPECT_EQ(ExitCode("--assets='" VELMORA_SOURCE_ASSETS "' --out='" + out.Path().string() + "'"), 0);
  EXPECT_TRUE(fs::exists(out / "Backgrounds/menu.png"));
  for (const char* args : {"--help", "--version"}) EXPECT_EQ(ExitCode(args), 0) << args;
  // In turn: no options, an option without its value, `--assets` left out, and an unknown option
  // after a complete pair.
  for (const char* args : {"", "--assets", "--out x", "--assets x --out y --bogus"}) EXPECT_EQ(ExitCode(args), 2) << args;
}

}  // namespace
