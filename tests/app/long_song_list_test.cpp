// The game over 2,000 of the player's songs: the menu lists them all; one UI script scrolls to the
// end of the list and plays the last one (docs/scripts/long-song-list.txt), another searches,
// sorts and plays (docs/scripts/song-list-search.txt).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "storage/TempFolder.h"
#include "support/RunCapture.h"

namespace {

namespace fs = std::filesystem;

TEST(LongSongList, TwoThousandSongsAreListedSearchedSortedAndPlayed) {
  testing_support::TempFolder data;
  const fs::path demo = fs::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light";
  std::ifstream in(demo / "chart.json");
  nlohmann::json chart = nlohmann::json::parse(in);
  for (int i = 1; i <= 2000; ++i) {
    const fs::path song = data / "songs" / ("song" + std::to_string(10000 + i));
    fs::create_directories(song);
    std::error_code linked;
    fs::create_hard_link(demo / "music.ogg", song / "music.ogg", linked);
    if (linked) fs::copy_file(demo / "music.ogg", song / "music.ogg");
    chart["title"] = "Track " + std::to_string(i);
    // The artists run the other way, so sorting by artist turns the list over; letters only, so a
    // search for a title's number finds no artist.
    const int n = 2000 - i;
    chart["artist"] = std::string("Band ") + char('a' + n / 676) + char('a' + n / 26 % 26) + char('a' + n % 26);
    std::ofstream(song / "chart.json") << chart.dump();
  }
  for (const char* name : {"long-song-list.txt", "song-list-search.txt"}) {
    int code = 0;
    const std::string script = std::string(VELMORA_SOURCE_ASSETS) + "/../docs/scripts/" + name;
    const std::string out = testing_support::RunCapture(
        "SDL_AUDIODRIVER=dummy VELMORA_DATA_DIR='" + data.Path().string() + "' '" VELMORA_BINARY_DIR "/app/velmora' --headless --script '" +
            script + "' --song-dir '" + (data / "songs").string() + "' --prefs '" + (data / "prefs.json").string() + "' 2>&1",
        code);
    EXPECT_EQ(code, 0) << name << "\n" << out;
  }
}

}  // namespace
