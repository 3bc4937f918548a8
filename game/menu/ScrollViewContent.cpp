#include "game/menu/ScrollViewContent.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/ScrollViewSong.h"
#include "game/menu/SongPreview.h"
#include "game/progress/TrackScriptableObject.h"

namespace Orvane::Velmora {

namespace {
constexpr float kRowDesignWidth = 1024;  // the row template is laid out for a list this wide
}

void ScrollViewContent::Start() {
  m_tracks.clear();
  m_favoriteTracks.clear();
  m_rowScale = Viewport ? Viewport->Size().x / kRowDesignWidth : 1.0f;
  engine::Transform* all = ContentParent.Get();
  if (!all || !ScrolViewSongPrefab) throw std::runtime_error("song list: the row parent or the row template is missing");
  for (const auto& track : songs) {
    m_tracks.emplace_back(&MakeRow(track, *all));
    if (track->GetIsFavourite() && FavoriteParent) m_favoriteTracks.emplace_back(&MakeRow(track, *FavoriteParent));
  }
}

void ScrollViewContent::ShowSongs(const std::vector<size_t>& order) {
  for (size_t k = 0; k < m_tracks.size(); ++k) {
    ScrollViewSong* row = m_tracks[k].Get();
    if (!row) continue;
    const bool shown = k < order.size() && order[k] < songs.size();
    if (shown && row->Track != songs[order[k]]) {
      row->Track = songs[order[k]];
      row->Object().SetName("Song" + std::to_string(row->Track->ID));
      row->Refresh();
    }
    row->Object().SetActive(shown);
  }
}

ScrollViewSong& ScrollViewContent::MakeRow(const std::shared_ptr<TrackScriptableObject>& track,
                                           engine::Transform& parent) {
  engine::GameObject& copy = GetWorld().Instantiate(*ScrolViewSongPrefab, &parent);
  copy.SetName("Song" + std::to_string(track->ID));
  copy.transform().SetLocalScale({m_rowScale, m_rowScale, m_rowScale});
  ScrollViewSong& row = copy.RequireComponent<ScrollViewSong>();
  const engine::Ref<ScrollViewContent> self(*this);
  row.Init(
      track,
      [self](const std::shared_ptr<TrackScriptableObject>& t) {
        if (self) self->OnSongSelected(t);
      },
      [self](const std::shared_ptr<TrackScriptableObject>& t) {
        if (self) self->OnFavoriteSong(t);
      },
      Preview);
  return row;
}

void ScrollViewContent::OnSongSelected(const std::shared_ptr<TrackScriptableObject>& track) {
  if (SongPreview* preview = Preview.Get()) preview->SetSong(track);
}

void ScrollViewContent::OnFavoriteSong(const std::shared_ptr<TrackScriptableObject>& track) {
  if (SongPreview* preview = Preview.Get(); preview && preview->Track == track) preview->OnFavoriteOnPress();
  for (const auto& ref : m_tracks)
    if (ScrollViewSong* row = ref.Get(); row && row->Track == track) row->HandleFavorite();
  UpdateFavoriteTracks();
}

void ScrollViewContent::OnTabButtonPress(int tab) {
  for (size_t i = 0; i < TabsObjects.size(); ++i) {
    const bool shown = static_cast<int>(i) == tab;
    if (auto* page = TabsObjects[i].Get()) page->SetActive(shown);
    if (i < TabsHighlight.size())
      if (auto* highlight = TabsHighlight[i].Get()) highlight->SetActive(shown);
  }
}

void ScrollViewContent::OnPreviewFavoritePress() {
  SongPreview* preview = Preview.Get();
  if (!preview) return;
  if (ScrollViewSong* row = RowOf(preview->Track)) return row->OnFavoriteButtonPress();
  // A song the list does not show now (a search left it out) is a favourite all the same.
  if (!preview->Track) return;
  preview->Track->SetIsFavourite(!preview->Track->GetIsFavourite());
  OnFavoriteSong(preview->Track);
}

void ScrollViewContent::UpdateFavoriteTracks() {
  engine::Transform* parent = FavoriteParent.Get();
  if (!parent) return;
  // The old rows leave the list now and the scene at the end of the frame.
  for (const auto& ref : m_favoriteTracks)
    if (ScrollViewSong* row = ref.Get()) {
      row->Object().SetActive(false);
      GetWorld().Destroy(row->Object());
    }
  m_favoriteTracks.clear();
  for (const auto& track : songs)
    if (track->GetIsFavourite()) m_favoriteTracks.emplace_back(&MakeRow(track, *parent));
}

void ScrollViewContent::RefreshSong(const std::shared_ptr<TrackScriptableObject>& track) {
  for (const auto* list : {&m_tracks, &m_favoriteTracks})
    for (const auto& ref : *list)
      if (ScrollViewSong* row = ref.Get(); row && row->Track == track) row->Refresh();
}

ScrollViewSong* ScrollViewContent::RowOf(const std::shared_ptr<TrackScriptableObject>& track) const {
  for (const auto& ref : m_tracks)
    if (ScrollViewSong* row = ref.Get(); row && row->Track == track && row->Object().ActiveSelf()) return row;
  return nullptr;
}

void ScrollViewContent::RemapRefs(const engine::RefRemap& map) {
  ContentParent.Remap(map);
  FavoriteParent.Remap(map);
  ScrolViewSongPrefab.Remap(map);
  Viewport.Remap(map);
  Preview.Remap(map);
  engine::RemapAll(TabsObjects, map);
  engine::RemapAll(TabsHighlight, map);
  engine::RemapAll(m_tracks, map);
  engine::RemapAll(m_favoriteTracks, map);
}

}  // namespace Orvane::Velmora
