// "Save replay" names its file from the song's title and the time: every title gives a plain name
// inside Replays/saved, whatever it holds.
#include <gtest/gtest.h>

#include <string>

#include "game/replay/SavedReplayName.h"

namespace {

struct TitleCase {
  const char* title;
  const char* safe;
};

class SafeTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(SafeTitle, KeepsLettersDigitsSpacesAndDashes) { EXPECT_EQ(SafeFileTitle(GetParam().title), GetParam().safe); }

// Unsafe characters become underscores, and underscores and spaces at either end are dropped:
// "../../etc/passwd" gives "etc_passwd" and " _x_ " gives "x". The two UTF-8 bytes of an accented
// letter give a single underscore, and a title with nothing left falls back to "song".
INSTANTIATE_TEST_SUITE_P(
    Titles, SafeTitle,
    ::testing::Values(TitleCase{"First Light", "First Light"}, TitleCase{"../../etc/passwd", "etc_passwd"},
                      TitleCase{"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"}, TitleCase{"..", "song"},
                      TitleCase{"", "song"}, TitleCase{"Caf\xC3\xA9 No\xC3\xABl", "Caf_ No_l"},
                      TitleCase{"tab\there\nnewline", "tab_here_newline"}, TitleCase{" _x_ ", "x"}));

TEST(SavedReplayFile, SitsInTheSavedFolderAndIsCutToLength) {
  const auto file = SavedReplayFile("/data", std::string(200, 'x') + "/..", 0);
  EXPECT_EQ(file.parent_path(), std::filesystem::path("/data/Replays/saved"));
  const std::string name = file.filename().string();
  EXPECT_EQ(name.find('/'), std::string::npos);
  EXPECT_EQ(name.substr(0, 61), std::string(60, 'x') + " ");
  // The suffix is 12 characters long. The size is tested first because the subtraction would wrap
  // around on a shorter name.
  EXPECT_TRUE(name.size() > 12 && name.substr(name.size() - 12) == ".replay.json") << name;
}

}  // namespace
