// The controls above the song list, in the built menu: typing into the search, the sort switch,
// and a song the search leaves without a row, bought or made a favourite from the preview.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/menu/ScrollViewContent.h"
#include "game/menu/ScrollViewSong.h"
#include "game/menu/SongListControls.h"
#include "game/menu/SongPreview.h"
#include "game/progress/Settings.h"
#include "game/progress/TrackScriptableObject.h"
#include "menu/MenuRig.h"

namespace {

using namespace Orvane::Velmora;
using menu_test::MenuRig;

const std::string kControls = "Column/Pages/AllSongs/ListControls";

// Queues the text as input and runs one frame, so the controls have taken it in when this returns.
void Type(MenuRig& rig, const std::string& text) {
  rig.world.input().AddText(text);
  rig.Step();
}

TEST(SongListControls, TypingFiltersTheRowsAndLetterKeysAreNoShortcutsMeanwhile) {
  MenuRig rig;
  rig.Open();
  auto& controls = rig.Get<SongListControls>(kControls);
  controls.OnSearchPress();
  // Starting from 0 makes any gold given by the A key visible. The key and the text "o" arrive in
  // the same frame, as they do when a letter is typed.
  Settings::SetGold(0);
  rig.world.input().PressKey(engine::Key::A);
  Type(rig, "o");
  EXPECT_EQ(Settings::GetGold(), 0) << "key A gave gold while typing";
  Type(rig, "x");
  rig.world.input().PressKey(engine::Key::Backspace);
  rig.Step();
  Type(rig, " TIDE");  // every word, in any case: "o" and "tide"
  // "o", then "x" taken off again by Backspace, then " TIDE" gives "o TIDE". The query keeps the
  // case as typed, although matching ignores it.
  EXPECT_EQ(controls.Query(), "o TIDE");
  // The bar at the end is the typing cursor. It is drawn in the label only, is not part of
  // Query(), and goes once Enter ends the typing.
  EXPECT_EQ(rig.Get<engine::ui::Text>(kControls + "/Search/Text").text, "o TIDE|");
  rig.Run(0.1);
  EXPECT_TRUE(rig.Shown(MenuRig::Row(2))) << "Neon Tide";
  int shown = 0;
  // Filtered rows stay children of the list and are only switched off, so the active ones are
  // counted and not the children.
  for (const auto* row : rig.At("Column/Pages/AllSongs/SongList/Content").transform().Children())
    shown += row->Object().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1) << "only Neon Tide is left";

  rig.world.input().PressKey(engine::Key::Enter);
  rig.Step();
  EXPECT_EQ(rig.Get<engine::ui::Text>(kControls + "/Search/Text").text, "o TIDE");
  rig.world.input().PressKey(engine::Key::A);
  rig.Step();
  EXPECT_EQ(Settings::GetGold(), 100) << "key A is a shortcut again once the typing ends";
}

TEST(SongListControls, TheSortSwitchNamesEachSortAndComesBackToTheListsOrder) {
  MenuRig rig;
  rig.Open();
  auto& controls = rig.Get<SongListControls>(kControls);
  const auto& label = rig.Get<engine::ui::Text>(kControls + "/Sort/Label");
  EXPECT_EQ(label.text, "Sort: list");
  controls.OnSortPress();
  EXPECT_EQ(label.text, "Sort: title");
  rig.Run(0.1);
  // By title: First Light, Neon Tide, Night Drive, Slow Bloom, Storm Run.
  const auto& content = rig.At("Column/Pages/AllSongs/SongList/Content").transform();
  // Neon Tide is Song2 and Night Drive is Song1, so sorting by title swaps these two neighbours.
  // That makes them enough to tell the two orders apart.
  EXPECT_EQ(content.GetChild(1).Object().Name(), "Song2");
  EXPECT_EQ(content.GetChild(2).Object().Name(), "Song1");
  // Seven more presses pass the remaining six sorts and come round to "list", so the switch is a
  // ring of eight.
  for (const char* name : {"artist", "tempo", "length", "difficulty", "recently-added", "recently-played", "list"}) {
    controls.OnSortPress();
    EXPECT_EQ(label.text, std::string("Sort: ") + name);
  }
  rig.Run(0.1);
  EXPECT_EQ(content.GetChild(1).Object().Name(), "Song1");
}

TEST(SongListControls, ASongTheSearchLeavesOutIsBoughtAndFavouredFromThePreview) {
  MenuRig rig;
  rig.Open();
  auto& preview = rig.Get<SongPreview>("Column/Pages/AllSongs/PreviewPanel");
  // Selected before the search is typed, while its row is still showing. The preview must then
  // hold on to the song without that row.
  rig.Get<ScrollViewSong>(MenuRig::Row(2)).OnSelectButtonPress();  // Neon Tide, 150 gold
  auto& controls = rig.Get<SongListControls>(kControls);
  controls.OnSearchPress();
  Type(rig, "storm");
  rig.Run(0.1);
  // The rest of the test depends on this: with a row still there, buying and favouring could work
  // through the row and prove nothing about the preview.
  ASSERT_EQ(rig.Get<ScrollViewContent>("").RowOf(preview.Track), nullptr) << "the search should hide Neon Tide";

  Settings::SetGold(200);
  preview.OnButtonBuyPress();
  rig.Run(0.1);
  // 200 gold less the price of 150 leaves 50, so the song is paid for exactly once.
  EXPECT_EQ(Settings::GetGold(), 50);
  EXPECT_TRUE(Settings::Tracks()[2]->GetIsPurchased());
  EXPECT_EQ(rig.EventCount("unlock_Neon Tide"), 1);
  EXPECT_TRUE(rig.Shown("Column/Pages/AllSongs/PreviewPanel/ButtonPlay"));

  rig.Get<ScrollViewContent>("").OnPreviewFavoritePress();
  rig.Run(0.1);
  EXPECT_TRUE(Settings::Tracks()[2]->GetIsFavourite());
  // Passes if the row named Song2 is showing or if the favourites list holds exactly one child.
  EXPECT_TRUE(rig.Shown("Column/Pages/Favourites/FavouriteList/Content/Song2") ||
              rig.At("Column/Pages/Favourites/FavouriteList/Content").transform().ChildCount() == 1);
}

}  // namespace
