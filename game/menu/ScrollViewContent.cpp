/*
 * Shows a long song list with a small pool of row objects that are rebound as the player scrolls.
 * m_shown holds indexes into songs in display order, and BindRowsInView() gives pool row k the
 * song at m_firstBound + k, with layout padding standing in for the rows left out. The favourites
 * page works differently: it has a full row per favourite and is rebuilt on each change. Row
 * callbacks lead back here, so that the preview, the pool and the favourites page change together.
 */
#include "game/menu/ScrollViewContent.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/ScrollViewSong.h"
#include "game/menu/SongPreview.h"
#include "game/progress/TrackScriptableObject.h"

namespace Orvane::Velmora {

namespace {
constexpr float kRowDesignWidth = 1024;  // the row template is laid out for a list this wide
constexpr const char* kSpareRowName = "SongRow";
}  // namespace

void ScrollViewContent::Start() {
  m_tracks.clear();
  m_favoriteTracks.clear();
  // The scale that fits a row to the list: a viewport 512 wide gives 0.5.
  m_rowScale = Viewport ? Viewport->Size().x / kRowDesignWidth : 1.0f;
  engine::Transform* all = ContentParent.Get();
  if (!all || !ScrolViewSongPrefab) throw std::runtime_error("song list: the row parent or the row template is missing");
  // The designer's padding is saved before ShowSongs() runs, because BindRowsInView() overwrites
  // the layout's own values.
  if (const auto* layout = all->Object().GetComponent<engine::ui::VerticalLayout>()) {
    m_padTop = layout->padding.top;
    m_padBottom = layout->padding.bottom;
  }
  // A song of several charts shows the one last chosen, from the first menu on.
  for (const auto& track : songs) track->ChooseRememberedChart();
  if (FavoriteParent)
    for (const auto& track : songs)
      if (track->GetIsFavourite()) m_favoriteTracks.emplace_back(&MakeRow(track, *FavoriteParent));
  // At first the songs appear in their own order, indexes 0 to size - 1.
  std::vector<size_t> everySong(songs.size());
  for (size_t i = 0; i < everySong.size(); ++i) everySong[i] = i;
  ShowSongs(everySong);
}

// Runs each frame, so scrolling needs no event to bring in new rows.
void ScrollViewContent::LateUpdate() { BindRowsInView(); }

void ScrollViewContent::ShowSongs(const std::vector<size_t>& order) {
  // Indexes out of range are dropped here, so other methods can use m_shown to index songs without
  // a check. The order given is kept.
  m_shown.clear();
  for (size_t index : order)
    if (index < songs.size()) m_shown.push_back(index);
  BindRowsInView();
}

// Distance from one row's top to the next: a template 100 high at scale 0.5 with spacing 10 gives
// 60. It is 0 when neither the template's rect nor the layout is there.
float ScrollViewContent::RowStep() const {
  const engine::GameObject* prefab = ScrolViewSongPrefab.Get();
  const auto* rect = prefab ? prefab->GetComponent<engine::ui::RectTransform>() : nullptr;
  const engine::Transform* all = ContentParent.Get();
  const auto* layout = all ? all->Object().GetComponent<engine::ui::VerticalLayout>() : nullptr;
  return (rect ? rect->sizeDelta.y * m_rowScale : 0) + (layout ? layout->spacing : 0);
}

void ScrollViewContent::BindRowsInView() {
  engine::Transform* all = ContentParent.Get();
  if (!all || !ScrolViewSongPrefab) return;
  const float step = RowStep();
  const auto* contentRect = all->Object().GetComponent<engine::ui::RectTransform>();
  // A list pulled beyond its top has a negative offset, which counts as zero.
  const float offset = contentRect ? std::max(0.0f, contentRect->anchoredPosition.y) : 0;
  const float viewHeight = Viewport ? Viewport->Size().y : 0;
  const size_t count = m_shown.size();
  // Without a row height (no layout to speak of) every song gets its row.
  const size_t inView = step > 0 ? static_cast<size_t>(std::ceil(std::max(0.0f, viewHeight) / step)) + 1 : count;
  // A view 500 high with a step of 60 needs ceil(8.33) + 1 = 10 rows, the extra one because rows
  // can be cut off at both edges. The margin is added above and below, and the pool never needs
  // more rows than there are songs.
  const size_t bound = std::min(count, inView + 2 * kMarginRows);
  // The first row in view: an offset of 250 less a top padding of 10, over a step of 60, gives row
  // 4.
  size_t first = step > 0 && offset > m_padTop ? static_cast<size_t>((offset - m_padTop) / step) : 0;
  // Starts a margin earlier, but not before row 0, and late enough for all bound rows to exist. As
  // bound is at most count, the subtraction cannot wrap around.
  first = std::min(first > kMarginRows ? first - kMarginRows : 0, count - bound);
  m_firstBound = first;

  while (m_tracks.size() < bound) m_tracks.emplace_back(&MakeRow(songs[m_shown[first + m_tracks.size()]], *all));
  // The pool only grows, so after a search it can hold more rows than are bound now.
  for (size_t k = 0; k < m_tracks.size(); ++k) {
    ScrollViewSong* row = m_tracks[k].Get();
    if (!row) continue;
    engine::GameObject& object = row->Object();
    // Spare rows are hidden rather than destroyed, ready for a longer list. They keep their Track,
    // so whoever looks for a shown row must test ActiveSelf() too.
    if (k >= bound) {
      if (object.ActiveSelf()) {
        object.SetActive(false);
        object.SetName(kSpareRowName);  // no stale song name for a script or a dump to find
      }
      continue;
    }
    const std::shared_ptr<TrackScriptableObject>& track = songs[m_shown[first + k]];
    // Rows that already show the right song are left alone, which keeps this cheap while the list
    // is still. A hidden row is refreshed even for the same song, since it may have gone stale.
    if (row->Track != track || !object.ActiveSelf()) {
      row->Track = track;
      object.SetName("Song" + std::to_string(track->ID));
      row->Refresh();
      object.SetActive(true);
    }
  }
  // The rows left out above and below keep their room, so the list scrolls over all of it.
  if (auto* layout = all->Object().GetComponent<engine::ui::VerticalLayout>()) {
    // With row 4 first, a step of 60 and a saved padding of 10, the top padding is 250, just what
    // the four missing rows took up. The content's total height thus stays the same while
    // scrolling.
    layout->padding.top = m_padTop + static_cast<float>(first) * step;
    layout->padding.bottom = m_padBottom + static_cast<float>(count - first - bound) * step;
  }
}

std::optional<float> ScrollViewContent::CentredOffsetOf(const std::shared_ptr<TrackScriptableObject>& track) const {
  const float step = RowStep();
  // A step includes the gap after the row, which must come off before halving to find the row's
  // middle.
  const float spacing = [&] {
    const engine::Transform* all = ContentParent.Get();
    const auto* layout = all ? all->Object().GetComponent<engine::ui::VerticalLayout>() : nullptr;
    return layout ? layout->spacing : 0.0f;
  }();
  const float viewHeight = Viewport ? Viewport->Size().y : 0;
  // For song 10 with padding 10, step 60, spacing 10 and a view of 500: 10 + 600 + 25 - 250 = 385.
  // The result is not clamped: song 0 gives -215, so the caller has to limit it to the scroll
  // range. A song left out by a search gives nothing.
  for (size_t i = 0; i < m_shown.size(); ++i)
    if (songs[m_shown[i]] == track)
      return m_padTop + static_cast<float>(i) * step + (step - spacing) / 2 - viewHeight / 2;
  return std::nullopt;
}

ScrollViewSong& ScrollViewContent::MakeRow(const std::shared_ptr<TrackScriptableObject>& track,
                                           engine::Transform& parent) {
  engine::GameObject& copy = GetWorld().Instantiate(*ScrolViewSongPrefab, &parent);
  copy.SetName("Song" + std::to_string(track->ID));
  copy.transform().SetLocalScale({m_rowScale, m_rowScale, m_rowScale});
  ScrollViewSong& row = copy.RequireComponent<ScrollViewSong>();
  // The callbacks hold a Ref and test it, so a row that outlives the list does nothing when
  // pressed.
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
  // The preview and the pool rows are told of the change one by one, while the favourites page
  // needs no such step because it is rebuilt afterwards. The track's flag must be set before the
  // rebuild, which reads it.
  if (SongPreview* preview = Preview.Get(); preview && preview->Track == track) preview->OnFavoriteOnPress();
  for (const auto& ref : m_tracks)
    if (ScrollViewSong* row = ref.Get(); row && row->Track == track) row->HandleFavorite();
  UpdateFavoriteTracks();
}

void ScrollViewContent::OnTabButtonPress(int tab) {
  for (size_t i = 0; i < TabsObjects.size(); ++i) {
    const bool shown = static_cast<int>(i) == tab;
    if (auto* page = TabsObjects[i].Get()) page->SetActive(shown);
    // There may be fewer highlights than pages.
    if (i < TabsHighlight.size())
      if (auto* highlight = TabsHighlight[i].Get()) highlight->SetActive(shown);
  }
}

void ScrollViewContent::OnPreviewFavoritePress() {
  SongPreview* preview = Preview.Get();
  if (!preview) return;
  // RowOf() finds bound rows only, so a song scrolled far out of view also takes the path below.
  if (ScrollViewSong* row = RowOf(preview->Track)) return row->OnFavoriteButtonPress();
  // A song the list does not show now (a search left it out) is a favourite all the same.
  if (!preview->Track) return;
  preview->Track->SetIsFavourite(!preview->Track->GetIsFavourite());
  OnFavoriteSong(preview->Track);
}

// Rebuilds the page in the order of songs, whatever order the main list shows. Without a
// favourites parent there is nothing to do.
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
  // A favourite can have a row in both lists, so both are searched.
  for (const auto* list : {&m_tracks, &m_favoriteTracks})
    for (const auto& ref : *list)
      if (ScrollViewSong* row = ref.Get(); row && row->Track == track) row->Refresh();
}

ScrollViewSong* ScrollViewContent::RowOf(const std::shared_ptr<TrackScriptableObject>& track) const {
  // The ActiveSelf() test skips spare rows, which still carry the Track they last showed.
  for (const auto& ref : m_tracks)
    if (ScrollViewSong* row = ref.Get(); row && row->Track == track && row->Object().ActiveSelf()) return row;
  return nullptr;
}

// The pool and favourite rows are remapped along with the designer-set references; songs and
// m_shown hold no Refs.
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
