// The song screen: the all-songs list, whose rows are a small pool for the part of the list in
// view (a few rows either side) bound to songs anew as the list scrolls, is searched or sorted;
// one row per favourite in the favourites list; the tab pages (all songs, favourites,
// customization) with their highlights; and the rows' link to the preview panel.
//
// The all-songs list keeps its full height: the list's layout is padded above the pool's first
// song and below its last by the rows left out, so the scroll bounds, the wheel and a fling work
// over the whole list as if every row were there.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}

namespace Orvane::Velmora {

class ScrollViewSong;
class SongPreview;
class TrackScriptableObject;

class ScrollViewContent : public engine::ComponentOf<ScrollViewContent> {
 public:
  enum class Tabs { AllSongs = 0, Favorite = 1, Customization = 2 };
  // The rows exist before the preview panel looks for the row of the song it shows.
  static constexpr int kExecutionOrder = -10;

  // Designer-set.
  engine::Ref<engine::Transform> ContentParent;
  engine::Ref<engine::Transform> FavoriteParent;
  engine::Ref<engine::GameObject> ScrolViewSongPrefab;
  engine::Ref<engine::ui::RectTransform> Viewport;
  engine::Ref<SongPreview> Preview;
  std::vector<engine::Ref<engine::GameObject>> TabsObjects;
  std::vector<engine::Ref<engine::GameObject>> TabsHighlight;
  std::vector<std::shared_ptr<TrackScriptableObject>> songs;  // in ID order
  // Set before the first frame. m_tracks is the all-songs pool, in list order from its first
  // bound song; the rows after the bound ones are hidden spares.
  std::vector<engine::Ref<ScrollViewSong>> m_tracks;
  std::vector<engine::Ref<ScrollViewSong>> m_favoriteTracks;

  // Rows bound either side of those in view, so a scroll step never shows an unbound gap.
  static constexpr size_t kMarginRows = 2;

  void Start() override;
  // After the frame's input has moved the list: the pool follows what is in view.
  void LateUpdate() override;

  void OnSongSelected(const std::shared_ptr<TrackScriptableObject>& track);
  void OnFavoriteSong(const std::shared_ptr<TrackScriptableObject>& track);
  void OnTabButtonPress(int tab);
  // The preview's favourite icon: toggles the shown song through its row.
  void OnPreviewFavoritePress();
  // Rebuilds the favourites list from the stored favourites, in song order.
  void UpdateFavoriteTracks();
  // Every row of this song shows its records and offer again.
  void RefreshSong(const std::shared_ptr<TrackScriptableObject>& track);
  // The all-songs list shows these songs (indexes into `songs`) in this order; the pool's rows
  // are bound to those in view, each named after its song, and the rows left over hide.
  void ShowSongs(const std::vector<size_t>& order);
  const std::vector<size_t>& ShownSongs() const { return m_shown; }
  // The song's row in the all-songs list, or null when the list does not show it or it is out of
  // the pool's reach (scrolled far away).
  ScrollViewSong* RowOf(const std::shared_ptr<TrackScriptableObject>& track) const;
  // Where the list's content sits (its scroll offset from the top, content units) to bring the
  // song's centre to the middle of the view; empty when the list does not show it.
  std::optional<float> CentredOffsetOf(const std::shared_ptr<TrackScriptableObject>& track) const;
  // Binds the pool to the songs in view now (ShowSongs and each frame do it themselves).
  void BindRowsInView();
  // Index in the shown list of the pool's first bound song.
  size_t FirstBound() const { return m_firstBound; }

  void RemapRefs(const engine::RefRemap& map) override;

 private:
  ScrollViewSong& MakeRow(const std::shared_ptr<TrackScriptableObject>& track, engine::Transform& parent);
  // A row's height in the list plus the gap to the next, content units.
  float RowStep() const;
  float m_rowScale = 1;
  std::vector<size_t> m_shown;
  size_t m_firstBound = 0;
  float m_padTop = 0;  // the designer's padding, before the left-out rows are added
  float m_padBottom = 0;
};

}  // namespace Orvane::Velmora
