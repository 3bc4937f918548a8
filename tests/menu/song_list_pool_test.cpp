// The all-songs list over 600 of the player's songs: a small pool of rows follows the view as the
// list scrolls, is searched, sorted or jumps to a random pick. After each step the rows bound are
// the songs at the view's place in the shown order, they sit where the whole list would put them,
// and the pool stays the size of the view whatever the list's length.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/ScrollViewContent.h"
#include "game/menu/ScrollViewSong.h"
#include "game/menu/SongListControls.h"
#include "game/menu/SongPreview.h"
#include "game/progress/Settings.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/songs/UserSongs.h"
#include "game/uiscript/UiScript.h"
#include "game/uiscript/UiScriptRunner.h"
#include "menu/MenuRig.h"

namespace {

using namespace Orvane::Velmora;
using menu_test::MenuRig;

constexpr int kSongs = 600;
const std::string kList = "Column/Pages/AllSongs/SongList";
const std::string kControls = "Column/Pages/AllSongs/ListControls";

// "Track 1" to "Track 600", by "Band ..." names that run the other way.
void AddPlayerSongs() {
  std::vector<UserSong> songs;
  for (int i = 1; i <= kSongs; ++i) {
    UserSong song;
    song.title = "Track " + std::to_string(i);
    const int n = kSongs - i;
    song.artist = std::string("Band ") + char('a' + n / 26 % 26) + char('a' + n % 26);
    song.chart = "/songs/track" + std::to_string(i) + "/chart.json";
    song.audio = "/songs/track" + std::to_string(i) + "/music.ogg";  // a preview of none plays silence
    songs.push_back(song);
  }
  Settings::SetUserTracks(AsTracks(songs));
}

struct PoolRig : MenuRig {
  PoolRig() {
    AddPlayerSongs();
    Open();
    Run(0.1);
  }
  ~PoolRig() { Settings::SetUserTracks({}); }
  ScrollViewContent& Content() { return Get<ScrollViewContent>(""); }
  SongListControls& Controls() { return Get<SongListControls>(kControls); }
  engine::ui::ScrollView& List() { return Get<engine::ui::ScrollView>(kList); }
  float Offset() { return List().content->anchoredPosition.y; }
  void Type(const std::string& text) {
    Controls().OnSearchPress();
    world.input().AddText(text);
    Step();
    world.input().PressKey(engine::Key::Enter);
    Step();
  }
};

struct PoolCase {
  const char* name;
  std::function<void(PoolRig&)> act;
  size_t shown;             // songs the list shows after it
  // Title of the song at the view's top, for the cases where the order is the point; a scrolled
  // case leaves it "" (the binding is checked against the offset all the same).
  const char* firstInView;
};

// What ctest shows after the case name.
void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }

class SongListPool : public ::testing::TestWithParam<PoolCase> {};

TEST_P(SongListPool, BindsTheSongsInViewInShownOrderWithABoundedPool) {
  const PoolCase& c = GetParam();
  PoolRig rig;
  c.act(rig);
  rig.Run(0.1);
  ScrollViewContent& content = rig.Content();
  const std::vector<size_t>& shown = content.ShownSongs();
  ASSERT_EQ(shown.size(), c.shown);

  auto& ui = rig.world.Service<engine::ui::UiSystem>();
  ui.Layout();
  const auto& viewport = rig.Get<engine::ui::RectTransform>(kList);
  const auto& layout = rig.Get<engine::ui::VerticalLayout>(kList + "/Content");
  const ScrollViewSong& firstRow = *content.m_tracks.front();
  const auto& firstRect = firstRow.Object().RequireComponent<engine::ui::RectTransform>();
  const float rowHeight = firstRect.sizeDelta.y * firstRow.Object().transform().LocalScale().y;
  const float step = rowHeight + layout.spacing;
  const size_t inView = static_cast<size_t>(viewport.Size().y / step) + 2;
  EXPECT_LE(content.m_tracks.size(), inView + 2 * ScrollViewContent::kMarginRows) << "the pool grew with the list";

  // The bound rows: the shown songs from the pool's first on, in order, named after them, at the
  // place the whole list gives them; the spares hidden.
  const size_t first = content.FirstBound();
  size_t bound = 0;
  for (size_t k = 0; k < content.m_tracks.size(); ++k) {
    const ScrollViewSong& row = *content.m_tracks[k];
    if (!row.Object().ActiveSelf()) {
      EXPECT_EQ(row.Object().Name(), "SongRow") << "a spare row keeps no song's name";
      continue;
    }
    ++bound;
    ASSERT_LT(first + k, shown.size());
    const auto& track = content.songs[shown[first + k]];
    EXPECT_EQ(row.Track, track) << "row " << k;
    EXPECT_EQ(row.Object().Name(), "Song" + std::to_string(track->ID));
    const float top = -row.Object().RequireComponent<engine::ui::RectTransform>().anchoredPosition.y - rowHeight / 2;
    EXPECT_NEAR(top, 6 + static_cast<float>(first + k) * step, 0.5f) << "row " << k << " is out of its place";
  }
  EXPECT_EQ(bound, std::min(shown.size(), content.m_tracks.size()));

  // Every song in view has a bound row, the one at the view's top being the one expected.
  const float offset = rig.Offset();
  const auto topIndex = static_cast<size_t>(std::max(0.0f, offset - 6) / step);
  const auto lastIndex = std::min(shown.size(), static_cast<size_t>((offset + viewport.Size().y) / step) + 1);
  if (shown.empty()) return;
  EXPECT_LE(first, topIndex);
  EXPECT_GE(first + bound, lastIndex) << "a song in view has no row";
  if (*c.firstInView) {
    EXPECT_EQ(content.songs[shown[topIndex]]->Title, c.firstInView);
  }
  const auto& listRect = rig.Get<engine::ui::RectTransform>(kList + "/Content");
  EXPECT_NEAR(listRect.Size().y, 12 + static_cast<float>(shown.size()) * step - layout.spacing, 1.0f)
      << "the list keeps the height of all its rows";
}

void ScrollDown(PoolRig& rig, float units) { rig.List().ScrollBy({0, units}); }

// Steps of a UI script (docs/ui-scripts.md) as the player's finger or wheel does them.
void Script(PoolRig& rig, const std::string& text) {
  std::string error;
  auto script = ParseUiScript(text, "pool.txt", error);
  ASSERT_TRUE(script) << error;
  UiScriptRunner runner(rig.world, std::move(*script));
  rig.backend.SetBeforeFrame([&] { runner.BeforeFrame(); });
  for (int i = 0; i < 60 * 30 && !runner.Finished(); ++i) rig.Step();
  rig.backend.SetBeforeFrame({});
  EXPECT_FALSE(runner.Failed()) << runner.Error();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SongListPool,
    ::testing::Values(
        PoolCase{"AtTheTop", [](PoolRig&) {}, 605, "First Light"},
        PoolCase{"ScrolledByAFewRows", [](PoolRig& r) { ScrollDown(r, 1000); }, 605, ""},
        PoolCase{"ScrolledToTheMiddleInSmallSteps",
                 [](PoolRig& r) {
                   for (int i = 0; i < 300; ++i) {
                     ScrollDown(r, 180);
                     r.Step();
                   }
                 },
                 605, ""},
        PoolCase{"FlungUpByAFinger",  // the drag's release leaves the list coasting down it
                 [](PoolRig& r) {
                   Script(r, "wait 2.1s\ndrag 0 400 4 MainMenu/" + kList + "\nwait 40 frames\n");
                   EXPECT_GT(r.Offset(), 800) << "the list should have coasted on after the drag";
                 },
                 605, ""},
        PoolCase{"TurnedByTheWheel",
                 [](PoolRig& r) {
                   Script(r, "wait 2.1s\nscroll 0 -40 MainMenu/" + kList + "\nwait 5 frames\n");
                   EXPECT_GT(r.Offset(), 2000) << "forty notches down";
                 },
                 605, ""},
        PoolCase{"ScrolledPastTheEnd", [](PoolRig& r) { ScrollDown(r, 1e7f); }, 605, ""},
        PoolCase{"SearchedAfterAScroll",
                 [](PoolRig& r) {
                   ScrollDown(r, 50000);
                   r.Step();
                   r.Type("track 5");  // every number with a 5 in it
                 },
                 195, "Track 5"},
        PoolCase{"SearchedDownToFewerSongsThanThePool", [](PoolRig& r) { r.Type("track 12"); }, 16, "Track 12"},
        PoolCase{"SearchedToNothing", [](PoolRig& r) { r.Type("no such song"); }, 0, ""},
        PoolCase{"SortedByArtistAfterAScroll",
                 [](PoolRig& r) {
                   ScrollDown(r, 20000);
                   r.Step();
                   r.Controls().OnSortPress();  // title
                   r.Controls().OnSortPress();  // artist
                 },
                 605, "First Light"},  // the game's own songs name no artist
        PoolCase{"RandomPickFarDown", [](PoolRig& r) { r.Controls().OnRandomPress(); }, 605, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SongListPool, ARandomPickIsBoundAndCentredWhereverItIs) {
  PoolRig rig;
  for (int i = 0; i < 5; ++i) {
    rig.Controls().OnRandomPress();
    const auto& preview = rig.Get<SongPreview>("Column/Pages/AllSongs/PreviewPanel");
    ASSERT_TRUE(preview.Track);
    ScrollViewSong* row = rig.Content().RowOf(preview.Track);
    ASSERT_NE(row, nullptr) << preview.Track->Title << " has no row right after the pick";
    rig.Run(0.1);
    EXPECT_EQ(rig.Content().RowOf(preview.Track), row) << "the pick's row changed song a frame later";
  }
}

TEST(SongListPool, ARowRecordsTheSongItIsBoundToNowAndTheSongsRowShowsItLater) {
  PoolRig rig;
  ScrollDown(rig, 30000);
  rig.Run(0.1);
  ScrollViewContent& content = rig.Content();
  ScrollViewSong& row = *content.m_tracks[3];
  const auto track = row.Track;
  ASSERT_GE(track->ID, 100) << "the scroll should have rebound the pool";
  row.OnFavoriteButtonPress();
  rig.Run(0.1);
  EXPECT_TRUE(track->GetIsFavourite());
  EXPECT_NO_THROW(rig.At("Column/Pages/Favourites/FavouriteList/Content/Song" + std::to_string(track->ID)));
  int favourites = 0;
  for (const auto& t : content.songs) favourites += t->GetIsFavourite() ? 1 : 0;
  EXPECT_EQ(favourites, 1) << "the favourite went to another song than the row showed";

  // Back at the top the pool shows other songs; scrolled back, the song's row shows the favourite.
  rig.List().ScrollBy({0, -1e7f});
  rig.Run(0.1);
  EXPECT_EQ(content.RowOf(track), nullptr);
  ScrollDown(rig, 30000);
  rig.Run(0.1);
  ScrollViewSong* again = content.RowOf(track);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->FavoriteOnIcon->ActiveSelf());
}

}  // namespace
