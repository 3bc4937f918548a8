// The song list and its preview panel on the shipped menu: purchases, offers, stars,
// favourites, the preview's first and later entries, free unlocks and their analytics events.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/PreviewClips.h"
#include "game/menu/ScrollViewContent.h"
#include "game/menu/ScrollViewSong.h"
#include "game/menu/SongDisplay.h"
#include "game/menu/SongPreview.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/songs/UserSongs.h"
#include "menu/MenuRig.h"

namespace {

using namespace Orvane::Velmora;
using menu_test::MenuRig;
namespace keys = StoredKeys;

// Each constant is both an index into Settings::Tracks() and the argument of MenuRig::Row, so the
// tests need the catalogue's order and the rows' numbering to agree. Reordering the catalogue
// breaks the prices and titles expected below.
constexpr int kPriced = 2;  // Neon Tide, 150 gold
constexpr int kFree = 4;    // Storm Run, for a rewarded video

// The balance before one press of the buy button, whether the song should then be owned, and the
// balance left. A refused purchase must leave goldAfter equal to gold.
struct BuyCase {
  int gold;
  bool bought;
  int goldAfter;
};
// What ctest shows after the case name (without it gtest prints the raw bytes, padding and all).
void PrintTo(const BuyCase& c, std::ostream* os) {
  *os << c.gold << " gold, " << (c.bought ? "bought" : "not bought") << ", " << c.goldAfter << " left";
}

class SongPurchase : public ::testing::TestWithParam<BuyCase> {};

// The balance is set after the menu is open, so the press has to read the current gold rather than
// a figure taken at opening. The outcome is then checked in the song's record, in memory, on disk,
// on the row's two buttons and in the analytics events.
TEST_P(SongPurchase, BuysOnlyWhenTheGoldCoversThePrice) {
  const BuyCase c = GetParam();
  MenuRig rig;
  rig.Open();
  Settings::SetGold(c.gold);
  rig.Get<ScrollViewSong>(MenuRig::Row(kPriced)).OnBuyButtonPress();
  rig.Run(0.1);
  const auto& track = Settings::Tracks()[kPriced];
  EXPECT_EQ(track->GetIsPurchased(), c.bought);
  EXPECT_EQ(Settings::GetGold(), c.goldAfter);
  EXPECT_EQ(rig.OnDisk().GetInt(keys::Gold), c.goldAfter) << "the balance is saved at once";
  EXPECT_EQ(rig.Shown(MenuRig::Row(kPriced) + "/ButtonPlay"), c.bought);
  EXPECT_EQ(rig.Shown(MenuRig::Row(kPriced) + "/ButtonBuy"), !c.bought);
  EXPECT_EQ(rig.EventCount("unlock_" + track->Title), c.bought ? 1 : 0);
}

// The cases sit on the edge of the price of 150: 150 buys and leaves 0, 149 is one short and stays
// 149, and 400 leaves 400 - 150 = 250.
INSTANTIATE_TEST_SUITE_P(Gold, SongPurchase,
                         ::testing::Values(BuyCase{150, true, 0}, BuyCase{149, false, 149}, BuyCase{400, true, 250}),
                         [](const auto& info) { return "Gold" + std::to_string(info.param.gold); });

struct OfferCase {
  int cost;
  bool purchased;
  SongOffer offer;
};
// What ctest shows after the case name (without it gtest prints the raw bytes, padding and all).
void PrintTo(const OfferCase& c, std::ostream* os) {
  *os << "cost " << c.cost << (c.purchased ? ", purchased" : "") << ", offer " << static_cast<int>(c.offer);
}

class SongOffers : public ::testing::TestWithParam<OfferCase> {};

// The song is built by hand, so the offer depends on nothing but its cost and purchase record. ID
// and title are set before SetIsPurchased because the stored records are keyed by both.
TEST_P(SongOffers, FollowTheCostAndThePurchase) {
  const OfferCase c = GetParam();
  MenuRig rig;  // binds the store the song's records live in
  TrackScriptableObject track;
  track.ID = 7;
  track.Title = "Sunrise";
  track.Cost = c.cost;
  track.SetIsPurchased(c.purchased);
  EXPECT_EQ(OfferFor(track), c.offer);
}

// The sign of the cost picks the offer: 0 plays, a positive cost is bought, a negative one is
// unlocked for a video. A stored purchase overrides both kinds of price, so 150 and -1 give Play
// once purchased.
INSTANTIATE_TEST_SUITE_P(Costs, SongOffers,
                         ::testing::Values(OfferCase{0, false, SongOffer::Play}, OfferCase{150, false, SongOffer::Buy},
                                           OfferCase{-1, false, SongOffer::Free}, OfferCase{150, true, SongOffer::Play},
                                           OfferCase{-1, true, SongOffer::Play}),
                         [](const auto& info) {
                           // The names must be unique within the suite, so the cost's sign and the
                           // purchase both go in. "Free" here names a cost of 0, while
                           // SongOffer::Free belongs to the negative cost, named "ForVideo".
                           const OfferCase& c = info.param;
                           return std::string(c.cost > 0 ? "Priced" : c.cost < 0 ? "ForVideo" : "Free") +
                                  (c.purchased ? "Purchased" : "");
                         });

TEST(SongRows, ShowTheCatalogueWithPricesStarsAndBestScores) {
  MenuRig rig;
  // Stored before Open(), so the row shows them from the moment the menu is opened; nothing in
  // this test refreshes it later.
  Settings::Tracks()[1]->SetStars(2);
  Settings::Tracks()[1]->SetHighScore(812);
  rig.Open();
  EXPECT_TRUE(rig.Shown(MenuRig::Row(0) + "/ButtonPlay")) << "cost 0 plays without a purchase";
  EXPECT_TRUE(rig.Shown(MenuRig::Row(kPriced) + "/ButtonBuy"));
  EXPECT_EQ(rig.Get<engine::ui::Text>(MenuRig::Row(kPriced) + "/ButtonBuy/Cost").text, "150");
  EXPECT_TRUE(rig.Shown(MenuRig::Row(kFree) + "/ButtonFree")) << "a negative cost is free for a video";
  EXPECT_FALSE(rig.Shown(MenuRig::Row(kFree) + "/ButtonPlay"));

  const ScrollViewSong& row = rig.Get<ScrollViewSong>(MenuRig::Row(1));
  EXPECT_EQ(rig.Get<engine::ui::Text>(MenuRig::Row(1) + "/Best").text, "Best: 812");
  // Sprites are turned into words so that a mismatch prints readably. Two stars must light the
  // first two of the three images, in order from the left of the list.
  std::vector<std::string> stars;
  for (const auto& star : row.Stars) stars.push_back(star->sprite == row.StarOn ? "on" : "off");
  EXPECT_EQ(stars, (std::vector<std::string>{"on", "on", "off"}));
  EXPECT_EQ(rig.Get<engine::ui::Image>(MenuRig::Row(1) + "/Artwork").sprite, Settings::Tracks()[1]->Preview);
}

// The favourites list holds its own row for a song that the all-songs list shows as well, so the
// test goes both ways: marking in one list adds a row to the other, and unmarking there must reach
// the first list's icon.
TEST(Favourites, ToggleIsSavedAtOnceAndListedInFavourites) {
  MenuRig rig;
  rig.Open();
  const std::string favourites = "Column/Pages/Favourites/FavouriteList/Content";
  EXPECT_EQ(rig.At(favourites).transform().ChildCount(), 0);

  rig.Get<ScrollViewSong>(MenuRig::Row(3)).OnFavoriteButtonPress();
  rig.Run(0.1);
  const auto& track = *Settings::Tracks()[3];
  EXPECT_EQ(rig.OnDisk().GetInt(keys::SongKey(keys::IsFavouritePrefix, track.ID, track.Title)), 1);
  EXPECT_TRUE(rig.Shown(MenuRig::Row(3) + "/Favorite/FavoriteOnIcon"));
  EXPECT_FALSE(rig.At(MenuRig::Row(3) + "/Favorite/FavoriteOffIcon").ActiveSelf());
  ASSERT_EQ(rig.At(favourites).transform().ChildCount(), 1);
  EXPECT_EQ(rig.At(favourites).transform().GetChild(0).Object().Name(), "Song3");

  // Unfavoured from its row in the favourites list, it leaves the list.
  rig.Get<ScrollViewSong>(favourites + "/Song3").OnFavoriteButtonPress();
  rig.Run(0.1);
  EXPECT_EQ(rig.OnDisk().GetInt(keys::SongKey(keys::IsFavouritePrefix, track.ID, track.Title)), 0);
  EXPECT_EQ(rig.At(favourites).transform().ChildCount(), 0);
  EXPECT_FALSE(rig.At(MenuRig::Row(3) + "/Favorite/FavoriteOnIcon").ActiveSelf()) << "the all-songs row follows";
}

TEST(SongPreviewPanel, FirstEntryShowsTheFirstSongSilentLaterOnesTheTargetSong) {
  {
    // The inner block destroys this rig before the second one is built. Each rig binds the
    // preference store that Settings works on, so two alive at once would mix their records.
    MenuRig rig;
    rig.Open();
    const SongPreview& preview = rig.Get<SongPreview>("Column/Pages/AllSongs/PreviewPanel");
    ASSERT_TRUE(preview.Track);
    EXPECT_EQ(preview.Track->ID, 0);
    EXPECT_FALSE(preview.IsPlaying());
    EXPECT_TRUE(preview.ClipPath().empty()) << "no clip is loaded";
    EXPECT_FALSE(rig.world.FindService<PreviewClips>()) << "nor decoded";
    EXPECT_EQ(preview.PlayPauseImage->sprite, preview.PlaySprite);
    EXPECT_EQ(rig.prefs.GetInt(keys::FirstEnter), 1);
    EXPECT_FALSE(rig.prefs.HasKey(keys::TargetTrackID)) << "the target song stays unset";
  }
  MenuRig rig;
  // Setting FirstEnter by hand makes this fresh rig count as a later visit. Both values must be
  // stored before Open(), since the panel picks its song while the menu opens.
  rig.prefs.SetInt(keys::FirstEnter, 1);
  Settings::SetTargetTrackID(3);
  rig.Open();
  const SongPreview& preview = rig.Get<SongPreview>("Column/Pages/AllSongs/PreviewPanel");
  EXPECT_EQ(preview.Track->ID, 3);
  EXPECT_FALSE(preview.IsPlaying());
  EXPECT_EQ(rig.Get<engine::ui::Text>("Column/Pages/AllSongs/PreviewPanel/Title").text, preview.Track->Title);
}

TEST(SongPreviewPanel, PlaysTheSelectedSongAndPausesAndResumesIt) {
  MenuRig rig;
  rig.Open();
  auto& preview = rig.Get<SongPreview>("Column/Pages/AllSongs/PreviewPanel");
  rig.Get<ScrollViewSong>(MenuRig::Row(1)).OnSelectButtonPress();
  EXPECT_EQ(preview.Track->ID, 1);
  EXPECT_EQ(preview.songParent.Get(), &rig.Get<ScrollViewSong>(MenuRig::Row(1)));
  // True as soon as the song is selected, before its music is decoded: the panel's IsPlaying()
  // tells what the player asked for, while Audio->IsPlaying() tells whether the source runs.
  EXPECT_TRUE(preview.IsPlaying());
  // The music is decoded away from the frame; wait for it, then the next frame plays it.
  ASSERT_TRUE(rig.world.Service<PreviewClips>().Wait(preview.ClipPath(), preview.ClipFile()));
  // Wait() only finishes the decoding. The source starts in the next frame, so without this step
  // the check below would come too early.
  rig.Step();
  ASSERT_TRUE(preview.Audio->IsPlaying());
  EXPECT_EQ(preview.Audio->Clip()->FrameCount() > 0, true);

  preview.OnPlayPausePress();
  EXPECT_FALSE(preview.IsPlaying());
  EXPECT_EQ(preview.PlayPauseImage->sprite, preview.PlaySprite);
  // No frame passes between this reading and the second press, so the resumed position must match
  // to the sample; a restart would show as a position of 0.
  const int pausedAt = preview.Audio->TimeSamples();
  preview.OnPlayPausePress();
  EXPECT_TRUE(preview.Audio->IsPlaying()) << "the same song resumes";
  EXPECT_EQ(preview.Audio->TimeSamples(), pausedAt);
  EXPECT_EQ(preview.Track->ID, 1);
}

// The events listed are all those expected after the press, in order; an empty list means that
// none may be sent. fromPreview chooses the panel's free button instead of the row's.
struct FreeCase {
  bool haveAd;
  std::vector<std::string> events;
  bool fromPreview = false;
};
// What ctest shows after the case name (without it gtest prints the raw bytes, padding and all).
void PrintTo(const FreeCase& c, std::ostream* os) {
  *os << (c.haveAd ? "ads on" : "ads off") << (c.fromPreview ? ", from the preview" : ", from the row") << ", "
      << c.events.size() << " events";
}

class FreeUnlock : public ::testing::TestWithParam<FreeCase> {};

// The song must be unlocked whether or not adverts are on; only the events and the later advert
// reload depend on haveAd. Row and panel are expected to behave alike.
TEST_P(FreeUnlock, UnlocksAtOnceAndSendsTheVideosEventsOnlyWithAds) {
  const FreeCase c = GetParam();
  MenuRig rig;
  MainMenu& menu = rig.Open();
  menu.haveAd = c.haveAd;
  rig.Run(3);  // the menu's video request has been served
  auto& row = rig.Get<ScrollViewSong>(MenuRig::Row(kFree));
  auto& preview = rig.Get<SongPreview>("Column/Pages/AllSongs/PreviewPanel");
  // The panel's button acts on the song it shows, so the free song is selected first. That comes
  // before the events are noted, which keeps whatever selecting sends out of the comparison.
  if (c.fromPreview) row.OnSelectButtonPress();
  const auto before = rig.Events();
  c.fromPreview ? preview.OnButtonFreePress() : row.OnFreeButtonPress();
  rig.Run(0.1);
  EXPECT_TRUE(Settings::Tracks()[kFree]->GetIsPurchased());
  EXPECT_TRUE(rig.Shown(MenuRig::Row(kFree) + "/ButtonPlay"));
  EXPECT_FALSE(rig.Shown(MenuRig::Row(kFree) + "/ButtonFree"));
  if (c.fromPreview) {
    EXPECT_TRUE(rig.Shown("Column/Pages/AllSongs/PreviewPanel/ButtonPlay"));
  }
  const auto after = rig.Events();
  // The events recorded since the press are the tail of the list beyond its earlier length: with 4
  // before and 6 after, the last 2 are compared.
  const std::vector<std::string> sent(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
  EXPECT_EQ(sent, c.events);
  // The advert is reloaded 5 s after a shown video, by whoever showed it.
  const engine::Component& shower = c.fromPreview ? static_cast<engine::Component&>(preview) : row;
  EXPECT_EQ(shower.IsInvoking("ReloadAd"), c.haveAd);
  // Together with the 0.1 s run after the press this reaches 4.9 s, just short of the reload at 5
  // s, so the call must still be pending. The next 0.2 s goes to 5.1 s and must use it up.
  rig.Run(4.8);
  EXPECT_EQ(shower.IsInvoking("ReloadAd"), c.haveAd);
  rig.Run(0.2);
  EXPECT_FALSE(shower.IsInvoking("ReloadAd"));
}

INSTANTIATE_TEST_SUITE_P(Ads, FreeUnlock,
                         ::testing::Values(FreeCase{false, {}}, FreeCase{true, {"show_rewarded", "unlock_Storm Run"}},
                                           FreeCase{false, {}, true},
                                           FreeCase{true, {"show_rewarded", "unlock_Storm Run"}, true}),
                         [](const auto& info) {
                           return std::string(info.param.haveAd ? "AdsOn" : "AdsOff") +
                                  (info.param.fromPreview ? "FromPreview" : "FromRow");
                         });

TEST(SongPreviewPanel, BuyingFromThePanelTakesTheGoldOnceAndUpdatesTheRow) {
  MenuRig rig;
  rig.Open();
  auto& preview = rig.Get<SongPreview>("Column/Pages/AllSongs/PreviewPanel");
  // Selecting the row gives the panel both the song and its songParent. The panel needs that row
  // to buy: the test with a stray song below expects no purchase without one.
  rig.Get<ScrollViewSong>(MenuRig::Row(kPriced)).OnSelectButtonPress();
  // Exactly the price, so one payment leaves 0, and the single unlock event below confirms that
  // the purchase was made once.
  Settings::SetGold(150);
  preview.OnButtonBuyPress();
  rig.Run(0.1);
  EXPECT_EQ(Settings::GetGold(), 0);
  EXPECT_TRUE(rig.Shown("Column/Pages/AllSongs/PreviewPanel/ButtonPlay"));
  EXPECT_TRUE(rig.Shown(MenuRig::Row(kPriced) + "/ButtonPlay"));
  EXPECT_EQ(rig.EventCount("unlock_Neon Tide"), 1);
}

TEST(SongPreviewPanel, BuyingFromThePanelWithTooLittleGoldChangesNothing) {
  MenuRig rig;
  rig.Open();
  auto& preview = rig.Get<SongPreview>("Column/Pages/AllSongs/PreviewPanel");
  rig.Get<ScrollViewSong>(MenuRig::Row(kPriced)).OnSelectButtonPress();
  // One gold below the price of 150. The panel must keep its buy button, as well as leaving the
  // balance and the record alone.
  Settings::SetGold(149);
  preview.OnButtonBuyPress();
  rig.Run(0.1);
  EXPECT_EQ(Settings::GetGold(), 149);
  EXPECT_FALSE(Settings::Tracks()[kPriced]->GetIsPurchased());
  EXPECT_TRUE(rig.Shown("Column/Pages/AllSongs/PreviewPanel/ButtonBuy"));
  EXPECT_FALSE(rig.Shown("Column/Pages/AllSongs/PreviewPanel/ButtonPlay"));
}

TEST(SongPreviewPanel, BuyingASongThatHasNoRowGivesNothingAway) {
  MenuRig rig;
  rig.Open();
  auto& preview = rig.Get<SongPreview>("Column/Pages/AllSongs/PreviewPanel");
  // This song is never added to Settings::Tracks(), so the list has no row for it. The shared
  // pointer lets the panel hold it like a catalogue song.
  auto stray = std::make_shared<TrackScriptableObject>();
  stray->ID = 9;
  stray->Title = "Stray";
  stray->Cost = 100;
  preview.Track = stray;  // shown, though the list has no row for it
  // Clears whatever row the panel held from opening, leaving the purchase without a row to go
  // through.
  preview.songParent.Reset();
  // The gold covers the price exactly, so the missing row is the only reason left for the purchase
  // to be refused.
  Settings::SetGold(100);
  preview.OnButtonBuyPress();
  EXPECT_EQ(Settings::GetGold(), 100);
  EXPECT_FALSE(stray->GetIsPurchased());
}

TEST(SongPreviewPanel, SelectingTheSongItPlaysLeavesTheMusicRunningButTakesTheRow) {
  MenuRig rig;
  rig.Open();
  auto& preview = rig.Get<SongPreview>("Column/Pages/AllSongs/PreviewPanel");
  rig.Get<ScrollViewSong>(MenuRig::Row(3)).OnFavoriteButtonPress();  // a second row for song 3
  rig.Run(0.1);
  rig.Get<ScrollViewSong>(MenuRig::Row(3)).OnSelectButtonPress();
  ASSERT_TRUE(rig.world.Service<PreviewClips>().Wait(preview.ClipPath(), preview.ClipFile()));
  rig.Run(0.5);
  ASSERT_TRUE(preview.Audio->IsPlaying());
  const int playedTo = preview.Audio->TimeSamples();
  // Makes the comparison below mean something: were the position still 0, a restart at 0 would
  // pass it too.
  ASSERT_GT(playedTo, 0);
  auto& favouriteRow = rig.Get<ScrollViewSong>("Column/Pages/Favourites/FavouriteList/Content/Song3");
  favouriteRow.OnSelectButtonPress();
  EXPECT_GE(preview.Audio->TimeSamples(), playedTo) << "the music did not start again";
  EXPECT_TRUE(preview.Audio->IsPlaying());
  // The panel must follow the row pressed last even when the song is unchanged, since it reaches
  // the list through songParent.
  EXPECT_EQ(preview.songParent.Get(), &favouriteRow);
}

// A row's scale is the list's width divided by 1024, the same on all three axes: a list 512 units
// wide would scale its rows by 0.5.
TEST(SongRows, ScaleWithTheListAgainstA1024WideDesign) {
  MenuRig rig;
  rig.Open();
  const float width = rig.Get<engine::ui::RectTransform>("Column/Pages/AllSongs/SongList").Size().x;
  // With a width of 0 the expected scale would be 0 as well, and the test could pass on a list
  // that was never laid out.
  ASSERT_GT(width, 0);
  for (const std::string& row : {MenuRig::Row(0), MenuRig::Row(4)}) {
    const engine::Vec3 scale = rig.At(row).transform().LocalScale();
    EXPECT_NEAR(scale.x, width / 1024, 1e-4) << row;
    EXPECT_EQ(scale.x, scale.y) << row;
    EXPECT_EQ(scale.x, scale.z) << row;
  }
}

TEST(SongRows, PlayStoresTheSongAndTheSelectedColourSetAndLoadsTheLevel) {
  MenuRig rig;
  rig.Open();
  // Set after the menu is open, so the press itself has to read the selected colour set and store
  // it as TargetBallID.
  rig.prefs.SetInt(keys::Selected, 2);
  rig.Get<ScrollViewSong>(MenuRig::Row(1)).OnPlayButtonPress();
  rig.Get<ScrollViewSong>(MenuRig::Row(0)).OnPlayButtonPress();  // a press while it loads changes nothing
  EXPECT_EQ(rig.OnDisk().GetInt(keys::TargetTrackID), 1);
  EXPECT_EQ(rig.OnDisk().GetInt(keys::TargetBallID), 2);
  EXPECT_TRUE(rig.Shown("LoadPanel"));
  // Loading takes several frames, so the loop steps until the level's scene is active. The limit
  // of 120 steps turns a level that never loads into a failed check rather than a hang.
  for (int i = 0; i < 120 && rig.world.ActiveScene() != 1; ++i) rig.Step();
  EXPECT_EQ(rig.world.ActiveScene(), 1);
}

}  // namespace

// A player's own song's music is a file on disk outside every asset folder: its catalogue entry
// carries that file, and the preview decodes it like any other.
TEST(SongPreviewPanel, DecodesAPlayersSongByItsPathOnDisk) {
  // The menu is not opened: the clip service is asked directly, with the two paths that the track
  // carries.
  MenuRig rig;
  const auto outside = rig.data / "My Songs" / "track.ogg";
  std::filesystem::create_directories(outside.parent_path());
  // A copy of a shipped song gives real music to decode at a place the asset folders do not cover.
  // The chart below is only a path; no such file is made.
  std::filesystem::copy_file(std::string(VELMORA_GENERATED_ASSETS) + "/Songs/first-light/music.ogg", outside);
  UserSong song;
  song.title = "Mine";
  song.audio = outside;
  song.chart = outside.parent_path() / "chart.json";
  const auto track = AsTracks({song}).at(0);
  EXPECT_EQ(track->AudioFile, outside.string());
  const engine::ClipHandle clip = rig.world.Service<PreviewClips>().Wait(track->AudioClip, track->AudioFile);
  ASSERT_TRUE(clip);
  EXPECT_GT(clip->FrameCount(), 0);
}

// The catalogue's songs find their music in the asset folders when the catalogue loads; one in
// none of them is told by name, and the preview stays silent.
TEST(SongPreviewPanel, TheCataloguesSongsCarryTheirMusicFile) {
  MenuRig rig;
  rig.Open();
  for (const auto& track : Settings::Tracks()) {
    SCOPED_TRACE(track->Title);
    // A failed lookup becomes an empty path here, so this check alone would pass for a song
    // missing on both sides; the next one rules that out.
    EXPECT_EQ(track->AudioFile, rig.resources.Find(track->AudioClip).value_or("").string());
    EXPECT_FALSE(track->AudioFile.empty());
  }
  // A clip that is in no folder and has no file must give an empty handle, and Wait() must return
  // instead of waiting for music that cannot come.
  EXPECT_FALSE(rig.world.Service<PreviewClips>().Wait("Songs/none/music.ogg", ""));
}
