/*
 * Draws one song into a list row and carries out the row's button presses. Init stores the song,
 * the two callbacks and the preview, then Refresh fills the widgets from the track, so calling
 * Init again binds the row to another song. A press changes the track first and then whatever
 * shows it: this row, the preview if it holds the same track, and the song's other rows, reached
 * through the preview's link to the list. Play goes another way: PlaySong stores the level's
 * targets in Settings and starts the menu's load routine.
 */
#include "game/menu/ScrollViewSong.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/GoldNotice.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MenuServices.h"
#include "game/menu/ScrollViewContent.h"
#include "game/menu/SongArtwork.h"
#include "game/menu/SongFactsLine.h"
#include "game/menu/SongPreview.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/TrackScriptableObject.h"

namespace Orvane::Velmora {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  // A reference that resolves to nothing is skipped, so a row template may leave optional objects
  // out.
  if (auto* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void PlaySong(const TrackScriptableObject& track) {
  MainMenu* menu = MainMenu::instance.Get();
  // Once the level is loading, another play press must not change the song it loads.
  if (!menu || menu->IsLoading()) return;
  Settings::SetTargetTrackID(track.ID);
  track.MarkPlayed();
  // With no stored selection the ball target is 0.
  Settings::SetTargetBallID(ProgressStore::Preferences().GetInt(StoredKeys::Selected, 0));
  menu->StartRoutine(menu->AsyncLoad());
}

void ScrollViewSong::Init(std::shared_ptr<TrackScriptableObject> track, TrackCallback onSelectButtonPress,
                          TrackCallback onFavoriteButtonPress, engine::Ref<SongPreview> songPreview) {
  m_onSelectButtonPress = std::move(onSelectButtonPress);
  m_onFavoriteButtonPress = std::move(onFavoriteButtonPress);
  preview = std::move(songPreview);
  Track = std::move(track);
  // Last, because it draws from Track. A null song leaves the widgets as they were.
  Refresh();
}

void ScrollViewSong::Refresh() {
  if (!Track) return;
  if (auto* art = Artwork.Get()) ShowSongArtwork(*art, *Track, "shape:rounded");
  if (auto* title = Title.Get()) title->text = Track->Title;
  if (auto* best = Best.Get()) best->text = BestText(Track->GetHighScore());
  if (auto* facts = Facts.Get()) facts->text = SongFactsLine(Track->Seconds, Track->Bpm, Track->Difficulty);
  HandleFavorite();
  ShowStars(Stars, Track->GetStars(), StarOn, StarOff);
  ShowSongButtons(*Track, Buttons());
  // With three charts and ChosenChart at 1, the label is the chart's name followed by "2/3". The
  // button is hidden for a single chart, and its label then keeps its old text.
  const bool several = Track->Charts.size() > 1;
  SetShown(DifficultyButton, several);
  if (auto* label = DifficultyLabel.Get(); label && several)
    label->text = Track->ChosenChartName() + "  " + std::to_string(Track->ChosenChart + 1) + "/" +
                  std::to_string(Track->Charts.size());
}

void ScrollViewSong::OnDifficultyPress() {
  if (!Track || Track->Charts.size() < 2) return;
  // On the last chart the index passed equals the number of charts (3 when chart 2 of 0 to 2 is
  // chosen), so handling the end is left to ChooseChart.
  Track->ChooseChart(Track->ChosenChart + 1);
  Track->RememberChosenChart();
  // Every row of the song and the preview show the chosen chart's figures, stars and best.
  KeepRowsInStep();
  // Redrawn here as well, because KeepRowsInStep reaches no row when the preview or its list is
  // not set.
  Refresh();
  if (PreviewShowsThisSong()) {
    if (auto* best = preview->Best.Get()) best->text = BestText(Track->GetHighScore());
    ShowStars(preview->Stars, Track->GetStars(), preview->StarOn, preview->StarOff);
  }
}

void ScrollViewSong::HandleFavorite() {
  // A row without a song counts as not favourite, so it shows the off icon and text.
  const bool favourite = Track && Track->GetIsFavourite();
  SetShown(FavoriteOnIcon, favourite);
  SetShown(FavoriteOffIcon, !favourite);
  SetShown(FavoriteOffText, !favourite);
}

void ScrollViewSong::OnSelectButtonPress() {
  if (!m_onSelectButtonPress) return;
  // Set before the callback, so whatever the callback runs already finds this row through the
  // preview.
  if (auto* p = preview.Get()) p->songParent = *this;
  m_onSelectButtonPress(Track);
}

void ScrollViewSong::OnFavoriteButtonPress() {
  engine::Log::Info("OnFavoriteButtonPress");
  if (!Track) return;
  // Flipped before the callback, which therefore sees the new state.
  Track->SetIsFavourite(!Track->GetIsFavourite());
  HandleFavorite();
  if (m_onFavoriteButtonPress) m_onFavoriteButtonPress(Track);
}

void ScrollViewSong::OnPlayButtonPress() {
  if (Track) PlaySong(*Track);
}

void ScrollViewSong::OnBuyButtonPress() {
  if (!Track) return;
  // Gold equal to the cost is enough: 100 gold buys a song of 100 and leaves 0.
  if (Settings::GetGold() < Track->Cost) return GoldNotice::NotEnough(Track->Cost);
  // The song is recorded before the gold is taken: a crash in between never loses the gold.
  Track->SetIsPurchased(true);
  Settings::SetGold(Settings::GetGold() - Track->Cost);
  ShowPlayOnly(Buttons());
  MenuServices::TrackEvent("unlock_" + Track->Title);
  if (PreviewShowsThisSong()) preview->UnlockSong();
  KeepRowsInStep();
}

void ScrollViewSong::OnFreeButtonPress() {
  if (Track) MenuServices::RewardForVideo(*this, {"show_rewarded", "unlock_" + Track->Title}, [this] { OnRewardUser(); });
}

// Ends like a purchase, but takes no gold and sends no event.
void ScrollViewSong::OnRewardUser() {
  if (!Track) return;
  Track->SetIsPurchased(true);
  ShowPlayOnly(Buttons());
  if (PreviewShowsThisSong()) preview->UnlockSong();
  KeepRowsInStep();
}

// The list is reached only through the preview; if either is unset, nothing happens. RefreshSong
// covers each row of the song, this one included.
void ScrollViewSong::KeepRowsInStep() {
  if (const SongPreview* p = preview.Get())
    if (ScrollViewContent* content = p->scrollViewContent.Get()) content->RefreshSong(Track);
}

void ScrollViewSong::ReloadAd() { MenuServices::ReloadAd(); }

const engine::CallTable& ScrollViewSong::Calls() const {
  // Built on the first call and shared by all rows.
  static const auto table = engine::CallTable::Of<ScrollViewSong>({{"ReloadAd", &ScrollViewSong::ReloadAd}});
  return table;
}

bool ScrollViewSong::PreviewShowsThisSong() const {
  const SongPreview* p = preview.Get();
  // Compares the track objects themselves, not their titles or IDs.
  return p && Track && p->Track == Track;
}

// Each Ref member has its line here, so a new one needs one too. Track and the callbacks are not
// Refs and stay out.
void ScrollViewSong::RemapRefs(const engine::RefRemap& map) {
  Artwork.Remap(map);
  Title.Remap(map);
  Facts.Remap(map);
  Best.Remap(map);
  engine::RemapAll(Stars, map);
  FavoriteOffIcon.Remap(map);
  FavoriteOffText.Remap(map);
  FavoriteOnIcon.Remap(map);
  Cost.Remap(map);
  ButtonPlay.Remap(map);
  ButtonBuy.Remap(map);
  ButtonFree.Remap(map);
  DifficultyButton.Remap(map);
  DifficultyLabel.Remap(map);
  preview.Remap(map);
}

}  // namespace Orvane::Velmora
