// The song screen: builds one row per song in the all-songs list and one per favourite in the
// favourites list, switches the tab pages (all songs, favourites, customization) with their
// highlights, and links the rows to the preview panel.
#pragma once

#include <memory>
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
  // Set before the first frame.
  std::vector<engine::Ref<ScrollViewSong>> m_tracks;
  std::vector<engine::Ref<ScrollViewSong>> m_favoriteTracks;

  void Start() override;

  void OnSongSelected(const std::shared_ptr<TrackScriptableObject>& track);
  void OnFavoriteSong(const std::shared_ptr<TrackScriptableObject>& track);
  void OnTabButtonPress(int tab);
  // The preview's favourite icon: toggles the shown song through its row.
  void OnPreviewFavoritePress();
  // Rebuilds the favourites list from the stored favourites, in song order.
  void UpdateFavoriteTracks();
  // Every row of this song shows its records and offer again.
  void RefreshSong(const std::shared_ptr<TrackScriptableObject>& track);
  // The all-songs list shows these songs (indexes into `songs`) in this order: its rows take the
  // songs in turn, are named after them, and the rows left over hide.
  void ShowSongs(const std::vector<size_t>& order);
  // The song's row in the all-songs list, or null (also when the list does not show it).
  ScrollViewSong* RowOf(const std::shared_ptr<TrackScriptableObject>& track) const;

  void RemapRefs(const engine::RefRemap& map) override;

 private:
  ScrollViewSong& MakeRow(const std::shared_ptr<TrackScriptableObject>& track, engine::Transform& parent);
  float m_rowScale = 1;
};

}  // namespace Orvane::Velmora
