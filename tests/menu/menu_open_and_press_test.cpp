// What the player sees on the shipped menu as it opens and after each press: every row's favourite
// mark and the preview's, the song the preview shows for a stored target, the gold counter, the
// master volume's steps and the preview's play and pause.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/PreviewClips.h"
#include "game/menu/ScrollViewSong.h"
#include "game/menu/SongPreview.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/TrackScriptableObject.h"
#include "menu/MenuRig.h"

namespace {

using namespace Orvane::Velmora;
using menu_test::MenuRig;
namespace keys = StoredKeys;

constexpr int kCatalogueSongs = 5;
const std::string kPreview = "Column/Pages/AllSongs/PreviewPanel";
const std::string kFavourites = "Column/Pages/Favourites/FavouriteList/Content";

SongPreview& PreviewOf(MenuRig& rig) { return rig.Get<SongPreview>(kPreview); }

// ---- Favourite marks ----------------------------------------------------------------------

struct FavouriteCase {
  const char* name;
  std::set<int> stored;   // favourites on disk before the menu opens
  std::vector<int> rowPresses;  // favourite presses on all-songs rows, in order
  int previewPresses;     // then presses on the preview's favourite icon (it shows song 0)
  std::set<int> expected;
};

// Each row shows the "on" icon for a favourite and the "off" icon with its words for the others;
// the preview's icon is the favourite sprite exactly when the song it shows is a favourite.
void ExpectMarks(MenuRig& rig, const std::set<int>& favourites) {
  for (int id = 0; id < kCatalogueSongs; ++id) {
    SCOPED_TRACE("song " + std::to_string(id));
    const bool fav = favourites.count(id) > 0;
    const std::string row = MenuRig::Row(id) + "/Favorite/";
    EXPECT_EQ(rig.At(row + "FavoriteOnIcon").ActiveSelf(), fav);
    EXPECT_EQ(rig.At(row + "FavoriteOffIcon").ActiveSelf(), !fav);
    EXPECT_EQ(rig.At(row + "FavoriteOffText").ActiveSelf(), !fav);
    EXPECT_EQ(rig.OnDisk().GetInt(keys::SongKey(keys::IsFavouritePrefix, id, Settings::Tracks()[id]->Title)), fav ? 1 : 0);
  }
  std::vector<std::string> listed, wanted;
  for (int id : favourites) wanted.push_back("Song" + std::to_string(id));
  const auto& list = rig.At(kFavourites).transform();
  for (int i = 0; i < list.ChildCount(); ++i) {
    engine::GameObject& entry = list.GetChild(i).Object();
    if (!entry.ActiveSelf()) continue;  // leaving at the end of the frame
    listed.push_back(entry.Name());
    const bool on = rig.At(kFavourites + "/" + entry.Name() + "/Favorite/FavoriteOnIcon").ActiveSelf();
    EXPECT_TRUE(on) << entry.Name() << " in the favourites list shows the favourite mark";
  }
  EXPECT_EQ(listed, wanted) << "the favourites list, in song order";
  const SongPreview& preview = PreviewOf(rig);
  ASSERT_TRUE(preview.Track);
  EXPECT_EQ(rig.Get<engine::ui::Image>(kPreview + "/Favorite/Icon").sprite,
            favourites.count(preview.Track->ID) ? preview.FavoriteSprite : preview.UnfavoriteSprite);
}

TEST(FavouriteMarks, EveryRowAndThePreviewShowWhetherTheirSongIsAFavourite) {
  const std::vector<FavouriteCase> cases = {
      {"none stored", {}, {}, 0, {}},
      {"stored ones shown at opening", {0, 3}, {}, 0, {0, 3}},
      {"a row pressed", {}, {2}, 0, {2}},
      {"a row pressed twice", {}, {2, 2}, 0, {}},
      {"a stored one unmarked from its row", {1, 4}, {4}, 0, {1}},
      {"the preview's icon marks the song it shows", {}, {}, 1, {0}},
      {"the preview's icon pressed twice", {3}, {}, 2, {3}},
      {"the preview's song unmarked from its row", {0}, {0}, 0, {}},
  };
  for (const FavouriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig rig;
    for (int id : c.stored) Settings::Tracks()[id]->SetIsFavourite(true);
    rig.Open();
    for (int id : c.rowPresses) {
      rig.Get<ScrollViewSong>(MenuRig::Row(id)).OnFavoriteButtonPress();
      rig.Step();
    }
    for (int i = 0; i < c.previewPresses; ++i) {
      rig.Get<engine::ui::Button>(kPreview + "/Favorite").Click();
      rig.Step();
    }
    rig.Step();
    ExpectMarks(rig, c.expected);
  }
}

// ---- The song the preview shows when the menu opens ---------------------------------------

struct TargetCase {
  bool enteredBefore;
  int target;  // the stored target song
  int shown;
};

TEST(MenuOpening, ThePreviewShowsTheStoredTargetSongWhenItIsInTheCatalogueElseTheFirst) {
  const TargetCase cases[] = {
      {false, 3, 0},  // the first entry always shows the first song
      {true, 0, 0},
      {true, 3, 3},
      {true, kCatalogueSongs - 1, kCatalogueSongs - 1},  // the last song
      {true, kCatalogueSongs, 0},                        // one past the end: a song removed since
      {true, kCatalogueSongs + 40, 0},
      {true, -1, 0},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE("entered before " + std::to_string(c.enteredBefore) + ", target " + std::to_string(c.target));
    MenuRig rig;
    if (c.enteredBefore) rig.prefs.SetInt(keys::FirstEnter, 1);
    Settings::SetTargetTrackID(c.target);
    ASSERT_EQ(static_cast<int>(Settings::Tracks().size()), kCatalogueSongs);
    rig.Open();
    const SongPreview& preview = PreviewOf(rig);
    ASSERT_TRUE(preview.Track);
    EXPECT_EQ(preview.Track->ID, c.shown);
    EXPECT_EQ(rig.Get<engine::ui::Text>(kPreview + "/Title").text, Settings::Tracks()[c.shown]->Title);
    EXPECT_FALSE(preview.IsPlaying()) << "the menu opens silent";
    EXPECT_EQ(rig.prefs.GetInt(keys::TargetTrackID), c.target) << "opening the menu chooses nothing";
  }
}

// ---- The gold counter --------------------------------------------------------------------

TEST(MenuOpening, TheGoldCounterShowsTheBalanceAtOnceAndFollowsEveryChange) {
  for (const int gold : {0, 7, 1234}) {
    SCOPED_TRACE(std::to_string(gold) + " gold");
    MenuRig rig;
    Settings::SetGold(gold);
    rig.Open();
    auto& counter = rig.Get<engine::ui::Text>("Column/TopBar/Gold/Amount");
    EXPECT_EQ(counter.text, std::to_string(gold)) << "shown on the first frame, before any change";
    Settings::SetGold(gold + 150);
    EXPECT_EQ(counter.text, std::to_string(gold + 150));
    // The menu built again (back from a level) shows the balance of now.
    Settings::SetGold(gold + 3);
    rig.Open();
    EXPECT_EQ(rig.Get<engine::ui::Text>("Column/TopBar/Gold/Amount").text, std::to_string(gold + 3));
    Settings::SetGold(gold + 4);
    EXPECT_EQ(rig.Get<engine::ui::Text>("Column/TopBar/Gold/Amount").text, std::to_string(gold + 4));
  }
}

// ---- The master volume -------------------------------------------------------------------

// Every press moves exactly one step: ten presses down from full reach silence through each tenth,
// and back up the same way; a press past either end changes nothing.
TEST(MasterVolume, EachPressMovesOneTenthAndStopsAtTheEnds) {
  MenuRig rig;
  rig.Open();
  rig.Run(1.0);
  rig.Get<engine::ui::Button>("Column/TopBar/SettingsButton").Click();
  auto& down = rig.Get<engine::ui::Button>("SettingsPanel/Window/VolumeDown");
  auto& up = rig.Get<engine::ui::Button>("SettingsPanel/Window/VolumeUp");
  const auto& shown = rig.Get<engine::ui::Text>("SettingsPanel/Window/VolumeValue");
  const auto& fill = rig.Get<engine::ui::Image>("SettingsPanel/Window/VolumeBar/Fill");
  auto& mixer = rig.world.Service<engine::AudioMixer>();
  ASSERT_EQ(shown.text, "100%");
  const auto expectAt = [&](int percent) {
    EXPECT_EQ(shown.text, std::to_string(percent) + "%");
    EXPECT_NEAR(mixer.masterVolume.Get(), percent / 100.0, 1e-6);
    EXPECT_NEAR(fill.FillAmount(), percent / 100.0, 1e-6);
  };
  for (int percent = 90; percent >= 0; percent -= 10) {
    SCOPED_TRACE("down to " + std::to_string(percent));
    down.Click();
    rig.Step();
    expectAt(percent);
  }
  down.Click();
  expectAt(0);
  for (int percent = 10; percent <= 100; percent += 10) {
    SCOPED_TRACE("up to " + std::to_string(percent));
    up.Click();
    rig.Step();
    expectAt(percent);
  }
  up.Click();
  expectAt(100);
  // From a level between steps (set by other means) a press lands on a whole step.
  mixer.masterVolume = 0.74f;
  down.Click();
  expectAt(60);
  mixer.masterVolume = 0.66f;
  up.Click();
  expectAt(80);
  // The panel shows the nearest whole per cent of a level it did not set itself.
  mixer.masterVolume = 0.697f;
  rig.Get<engine::ui::Button>("Column/TopBar/SettingsButton").Click();
  EXPECT_EQ(shown.text, "70%");
}

// ---- The sound rows ------------------------------------------------------------------------

// The settings panel shows each stored sound setting as it opens, and zero without a sign.
TEST(SettingsPanelOpening, ShowsEachStoredSoundSettingAndZeroWithoutASign) {
  struct Case {
    int music, effects, audioMs, visualMs;
    const char* shown[4];
  };
  const Case cases[] = {
      {100, 100, 0, 0, {"100%", "100%", "0 ms", "0 ms"}},
      {40, 0, -5, 25, {"40%", "0%", "-5 ms", "+25 ms"}},
      {0, 70, 120, -40, {"0%", "70%", "+120 ms", "-40 ms"}},
  };
  const char* rows[] = {"Music", "Effects", "AudioOffset", "VisualOffset"};
  for (const Case& c : cases) {
    MenuRig rig;
    rig.prefs.SetInt(keys::MusicVolume, c.music);
    rig.prefs.SetInt(keys::EffectsVolume, c.effects);
    rig.prefs.SetInt(keys::AudioOffsetMs, c.audioMs);
    rig.prefs.SetInt(keys::VisualOffsetMs, c.visualMs);
    rig.Open();
    rig.Run(1.0);
    rig.Get<engine::ui::Button>("Column/TopBar/SettingsButton").Click();
    rig.Step();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(rig.Get<engine::ui::Text>(std::string("SettingsPanel/Window/") + rows[i] + "Value").text, c.shown[i]) << rows[i];
  }
  // Back to zero from either side: no sign.
  MenuRig rig;
  rig.prefs.SetInt(keys::AudioOffsetMs, 5);
  rig.prefs.SetInt(keys::VisualOffsetMs, -5);
  rig.Open();
  rig.Run(1.0);
  rig.Get<engine::ui::Button>("Column/TopBar/SettingsButton").Click();
  rig.Get<engine::ui::Button>("SettingsPanel/Window/AudioOffsetDown").Click();
  rig.Get<engine::ui::Button>("SettingsPanel/Window/VisualOffsetUp").Click();
  rig.Step();
  EXPECT_EQ(rig.Get<engine::ui::Text>("SettingsPanel/Window/AudioOffsetValue").text, "0 ms");
  EXPECT_EQ(rig.Get<engine::ui::Text>("SettingsPanel/Window/VisualOffsetValue").text, "0 ms");
  EXPECT_EQ(rig.OnDisk().GetInt(keys::AudioOffsetMs, 99), 0);
  EXPECT_EQ(rig.OnDisk().GetInt(keys::VisualOffsetMs, 99), 0);
}

// ---- The preview's play and pause ------------------------------------------------------------

enum class Press { PlayPause, SelectRow1, SelectRow3 };

struct PressStep {
  Press press;
  bool playing;
  int song;  // the song shown and heard
};

std::string Name(Press p) {
  return p == Press::PlayPause ? "play/pause" : p == Press::SelectRow1 ? "row 1" : "row 3";
}

TEST(SongPreviewPanel, PlayPauseAndSelectionsGiveTheIconTheTurnAndTheMusicOfEachState) {
  const std::vector<std::vector<PressStep>> runs = {
      // Opening silent, play starts the shown song from its start; pause and resume it.
      {{Press::PlayPause, true, 0}, {Press::PlayPause, false, 0}, {Press::PlayPause, true, 0}},
      // A row plays its song at once; play/pause pauses it; another row plays the other song.
      {{Press::SelectRow1, true, 1}, {Press::PlayPause, false, 1}, {Press::SelectRow3, true, 3}, {Press::PlayPause, false, 3},
       {Press::PlayPause, true, 3}},
      // Paused, then the same row selected again: it stays paused (the same song is not restarted).
      {{Press::SelectRow1, true, 1}, {Press::PlayPause, false, 1}, {Press::SelectRow1, false, 1}, {Press::PlayPause, true, 1}},
  };
  for (size_t r = 0; r < runs.size(); ++r) {
    MenuRig rig;
    rig.Open();
    SongPreview& preview = PreviewOf(rig);
    const engine::Transform& art = preview.Artwork->Object().transform();
    int stepNo = 0;
    for (const PressStep& step : runs[r]) {
      SCOPED_TRACE("run " + std::to_string(r) + ", step " + std::to_string(++stepNo) + " (" + Name(step.press) + ")");
      const int samplesBefore = preview.Audio->TimeSamples();
      const bool wasPlaying = preview.IsPlaying();
      if (step.press == Press::PlayPause) rig.Get<engine::ui::Button>(kPreview + "/PlayPause").Click();
      else rig.Get<ScrollViewSong>(MenuRig::Row(step.press == Press::SelectRow1 ? 1 : 3)).OnSelectButtonPress();
      ASSERT_TRUE(preview.Track);
      EXPECT_EQ(preview.Track->ID, step.song);
      EXPECT_EQ(preview.IsPlaying(), step.playing);
      EXPECT_EQ(preview.PlayPauseImage->sprite, step.playing ? preview.PauseSprite : preview.PlaySprite)
          << "the icon offers what the next press does";
      if (step.playing) {
        ASSERT_FALSE(preview.ClipPath().empty());
        EXPECT_EQ(preview.ClipPath(), Settings::Tracks()[step.song]->AudioClip) << "the music is the shown song's";
        ASSERT_TRUE(rig.world.Service<PreviewClips>().Wait(preview.ClipPath(), preview.ClipFile()));
        rig.Step();
        EXPECT_TRUE(preview.Audio->IsPlaying());
        if (step.press == Press::PlayPause && !wasPlaying && samplesBefore > 0) {
          EXPECT_GE(preview.Audio->TimeSamples(), samplesBefore) << "a resume goes on from where it paused";
        }
      } else {
        rig.Step();
        EXPECT_FALSE(preview.Audio->IsPlaying());
      }
      // The artwork turns while the music plays and holds still while it does not.
      const engine::Quat before = art.LocalRotation();
      rig.Run(0.5);
      if (step.playing) {
        EXPECT_GT(engine::Quat::Angle(before, art.LocalRotation()), 1.0f) << "the artwork turns";
        EXPECT_GT(preview.Audio->TimeSamples(), 0);
      } else {
        EXPECT_EQ(art.LocalRotation(), before) << "the artwork holds still";
      }
    }
  }
}

}  // namespace
