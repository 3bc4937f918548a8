/*
 * Keeps what the panel shows apart from what it plays: ShowSong fills in the visible parts,
 * LoadClip asks for the music. A clip that is not there at once is asked for again by Update until
 * TakeDecodedClip can hand it to the audio source. The music's state lies in m_clipPath,
 * m_clipReady and m_playWhenReady: no path means nothing is asked for, a path without ready means
 * waiting, and ready means the clip has arrived. Purchases go through the song's list row where
 * there is one and fall back on the panel's own steps otherwise.
 */
#include "game/menu/SongPreview.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/SongArtwork.h"
#include "game/menu/GoldNotice.h"
#include "game/menu/MenuServices.h"
#include "game/menu/PreviewClips.h"
#include "game/menu/PreviewRotation.h"
#include "game/menu/ScrollViewContent.h"
#include "game/menu/ScrollViewSong.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/TrackScriptableObject.h"

namespace Orvane::Velmora {

void SongPreview::Start() {
  auto& tracks = Settings::Tracks();
  // `tracks` is a reference, so this replaces the shared Settings list with the content's songs;
  // the stored target below is a position in that list.
  if (ScrollViewContent* content = scrollViewContent.Get()) tracks = content->songs;
  firstPick = true;
  if (tracks.empty()) return;
  auto& prefs = ProgressStore::Preferences();
  if (prefs.GetInt(StoredKeys::FirstEnter, 0) != 0) {
    // A stored target from an older catalogue is no index into this one: show the first song.
    const int target = Settings::GetTargetTrackID();
    ShowSong(target >= 0 && target < static_cast<int>(tracks.size()) ? tracks[static_cast<size_t>(target)] : tracks[0]);
  } else {
    ShowSong(tracks[0]);
    // Set once the first song is shown, so from the next start on the stored target decides.
    prefs.SetInt(StoredKeys::FirstEnter, 1);
  }
  // The panel shows the song silent: no clip is decoded until the player asks for the music.
  UnloadClip();
  SetRotating(false);
  if (auto* icon = PlayPauseImage.Get()) icon->sprite = PlaySprite;
  firstPick = true;
  if (ScrollViewContent* content = scrollViewContent.Get()) songParent = content->RowOf(Track);
}

// Asks once a frame while a clip is awaited; the empty path left by UnloadClip keeps an idle panel
// from asking at all.
void SongPreview::Update() {
  if (!m_clipReady && !m_clipPath.empty()) TakeDecodedClip();
}

// Picking the song whose clip is already held changes nothing, so its music plays on or stays
// paused. The test is on the clip and not on Track: after Start the shown song holds no clip yet,
// and picking it must still load its music.
void SongPreview::SetSong(std::shared_ptr<TrackScriptableObject> track) {
  if (!track || m_clipPath == track->AudioClip) return;
  ShowSong(std::move(track));
  // `track` has been moved from by now, so the load reads the song from Track.
  LoadClip(*Track, true);
  if (auto* icon = PlayPauseImage.Get()) icon->sprite = PauseSprite;
  SetRotating(true);
  // A song has been loaded: the next play press after a pause resumes it.
  firstPick = false;
}

// The song must not be null, as it is dereferenced at once. Track is set before anything else
// because OnFavoriteOnPress reads the song from there.
void SongPreview::ShowSong(std::shared_ptr<TrackScriptableObject> track) {
  Track = std::move(track);
  if (auto* art = Artwork.Get()) ShowSongArtwork(*art, *Track, "shape:circle");
  if (auto* title = Title.Get()) title->text = Track->Title;
  if (auto* best = Best.Get()) best->text = BestText(Track->GetHighScore());
  ShowStars(Stars, Track->GetStars(), StarOn, StarOff);
  ShowSongButtons(*Track, Buttons());
  OnFavoriteOnPress();
  if (auto* rotation = PreviewRotation.Get()) rotation->RestoreDefaultRotation();
}

// While the clip is still awaited, the wish to play counts as playing, so a press on the button in
// that time takes the wish back instead of asking a second time.
bool SongPreview::IsPlaying() const {
  const engine::AudioSource* audio = Audio.Get();
  if (m_clipReady) return audio && audio->IsPlaying();
  return !m_clipPath.empty() && m_playWhenReady;
}

void SongPreview::OnPlayPausePress() {
  engine::AudioSource* audio = Audio.Get();
  if (IsPlaying()) {
    if (audio) audio->Pause();
    // Matters when the clip is still awaited: Update goes on to fetch it, but TakeDecodedClip then
    // leaves it silent.
    m_playWhenReady = false;
    if (auto* icon = PlayPauseImage.Get()) icon->sprite = PlaySprite;
    SetRotating(false);
    return;
  }
  if (firstPick || m_clipPath.empty()) {
    // Nothing loaded yet: the shown song's music from its start.
    if (Track) LoadClip(*Track, true);
    firstPick = false;
  } else if (m_clipReady) {
    // A paused source goes on from where it stopped; one that is not paused has nothing to resume
    // and gets Play.
    if (audio) audio->IsPaused() ? audio->UnPause() : audio->Play();
  } else {
    // The clip is already on its way, so only the wish is noted and TakeDecodedClip starts the
    // music.
    m_playWhenReady = true;
  }
  if (auto* icon = PlayPauseImage.Get()) icon->sprite = PauseSprite;
  SetRotating(true);
}

// A clip that is already in place is restarted from its beginning without being fetched again.
// Path and file must both match, so the same path with another file on disk is loaded anew.
void SongPreview::LoadClip(const TrackScriptableObject& song, bool play) {
  engine::AudioSource* audio = Audio.Get();
  if (song.AudioClip == m_clipPath && song.AudioFile == m_clipFile && m_clipReady) {
    if (audio && play) {
      audio->Stop();
      audio->Play();
    }
    return;
  }
  // The old music stops here and not when the new clip arrives, which may be frames later.
  if (audio) audio->Stop();
  m_clipPath = song.AudioClip;
  m_clipFile = song.AudioFile;
  m_clipReady = false;
  m_playWhenReady = play;
  // Tries at once, so a clip that is available now needs no wait for the next Update.
  TakeDecodedClip();
}

void SongPreview::TakeDecodedClip() {
  engine::ClipHandle clip = GetWorld().Service<PreviewClips>().Get(m_clipPath, m_clipFile);
  // Nothing to take yet: m_clipReady stays false and Update asks again next frame.
  if (!clip) return;
  // Set even when there is no audio source, since otherwise Update would keep fetching the clip.
  m_clipReady = true;
  if (engine::AudioSource* audio = Audio.Get()) {
    audio->SetClip(std::move(clip));
    if (m_playWhenReady) audio->Play();
  }
}

// Clearing the path does two things: Update stops asking, and SetSong accepts the same song again.
void SongPreview::UnloadClip() {
  if (engine::AudioSource* audio = Audio.Get()) {
    audio->Stop();
    audio->SetClip(nullptr);
  }
  m_clipPath.clear();
  m_clipFile.clear();
  m_clipReady = false;
  m_playWhenReady = false;
}

void SongPreview::SetRotating(bool on) {
  if (auto* rotation = PreviewRotation.Get()) rotation->Rotate(on);
}

// SetSong changes Track without touching songParent, so the remembered row counts only while it
// still holds the very same song object. Otherwise the content is asked, and the result is null
// when there is no content or it has no row for the song.
ScrollViewSong* SongPreview::Row() const {
  ScrollViewSong* row = songParent.Get();
  if (row && row->Track == Track) return row;
  const ScrollViewContent* content = scrollViewContent.Get();
  return content ? content->RowOf(Track) : nullptr;
}

void SongPreview::OnButtonPlayPress() {
  if (Track) PlaySong(*Track);
}

void SongPreview::OnButtonBuyPress() {
  if (!Track) return;
  // Gold equal to the price is enough: at a cost of 200, 200 gold buys the song and 199 brings the
  // notice.
  if (Settings::GetGold() < Track->Cost) return GoldNotice::NotEnough(Track->Cost);
  // The row takes the gold. A search or sort can leave the song without a row: the panel then
  // takes it itself (the song recorded first, so a crash in between never loses the gold).
  // A song the list does not hold at all is not sold.
  if (ScrollViewSong* row = Row()) {
    row->OnBuyButtonPress();
  } else {
    ScrollViewContent* content = scrollViewContent.Get();
    if (!content || std::find(content->songs.begin(), content->songs.end(), Track) == content->songs.end()) return;
    Track->SetIsPurchased(true);
    Settings::SetGold(Settings::GetGold() - Track->Cost);
    MenuServices::TrackEvent("unlock_" + Track->Title);
    content->RefreshSong(Track);
  }
  Track->SetIsPurchased(true);
  ShowPlayOnly(Buttons());
}

// The press itself unlocks nothing; SongPrewievPurchase is handed over as the callback that does.
void SongPreview::OnButtonFreePress() {
  if (Track)
    MenuServices::RewardForVideo(*this, {"show_rewarded", "unlock_" + Track->Title}, [this] { SongPrewievPurchase(); });
}

// Unlocks without touching gold. The list is told through the song's row, or through the content
// when a search or sort has left the song without one.
void SongPreview::SongPrewievPurchase() {
  if (!Track) return;
  Track->SetIsPurchased(true);
  ShowPlayOnly(Buttons());
  if (ScrollViewSong* row = Row()) row->OnRewardUser();
  else if (ScrollViewContent* content = scrollViewContent.Get()) content->RefreshSong(Track);
}

// Records the purchase and updates the panel's buttons only; neither the row nor the content is
// told.
void SongPreview::UnlockSong() {
  if (!Track) return;
  Track->SetIsPurchased(true);
  ShowPlayOnly(Buttons());
}

void SongPreview::OnFavoriteOnPress() {
  if (auto* image = FavoriteImage.Get(); image && Track)
    image->sprite = Track->GetIsFavourite() ? FavoriteSprite : UnfavoriteSprite;
}

void SongPreview::ReloadAd() { MenuServices::ReloadAd(); }

const engine::CallTable& SongPreview::Calls() const {
  static const auto table = engine::CallTable::Of<SongPreview>({{"ReloadAd", &SongPreview::ReloadAd}});
  return table;
}

// Covers each Ref member of the class, songParent included. A new Ref field needs its line here
// too, or it is left out of the remapping.
void SongPreview::RemapRefs(const engine::RefRemap& map) {
  Artwork.Remap(map);
  Title.Remap(map);
  engine::RemapAll(Stars, map);
  Best.Remap(map);
  ButtonPlay.Remap(map);
  ButtonBuy.Remap(map);
  ButtonFree.Remap(map);
  PlayPauseImage.Remap(map);
  Audio.Remap(map);
  FavoriteImage.Remap(map);
  PreviewRotation.Remap(map);
  Cost.Remap(map);
  scrollViewContent.Remap(map);
  songParent.Remap(map);
}

}  // namespace Orvane::Velmora
