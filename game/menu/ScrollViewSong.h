// One row of the song list: the song's artwork, title, best score, stars, length, tempo and
// difficulty, the chosen chart of a song of several, favourite icons, and its play, buy and free
// buttons. Each row refreshes itself and the preview panel.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menu/SongDisplay.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Orvane::Velmora {

class SongPreview;
class TrackScriptableObject;

class ScrollViewSong : public engine::ComponentOf<ScrollViewSong> {
 public:
  using TrackCallback = std::function<void(const std::shared_ptr<TrackScriptableObject>&)>;

  std::shared_ptr<TrackScriptableObject> Track;  // set by Init
  // Designer-set in the row template.
  engine::Ref<engine::ui::Image> Artwork;
  engine::Ref<engine::ui::Text> Title;
  engine::Ref<engine::ui::Text> Best;
  engine::Ref<engine::ui::Text> Facts;  // length, tempo and difficulty (optional in the template)
  std::vector<engine::Ref<engine::ui::Image>> Stars;
  std::string StarOn = "shape:star";
  std::string StarOff = "shape:star";
  engine::Ref<engine::GameObject> FavoriteOffIcon;
  engine::Ref<engine::GameObject> FavoriteOffText;
  engine::Ref<engine::GameObject> FavoriteOnIcon;
  engine::Ref<engine::ui::Text> Cost;
  engine::Ref<engine::GameObject> ButtonPlay;
  engine::Ref<engine::GameObject> ButtonBuy;
  engine::Ref<engine::GameObject> ButtonFree;
  // A song of several difficulties: the chosen one's name; a press takes the next (optional in
  // the template; hidden for a song of one chart).
  engine::Ref<engine::GameObject> DifficultyButton;
  engine::Ref<engine::ui::Text> DifficultyLabel;
  // Set by Init.
  TrackCallback m_onSelectButtonPress;
  TrackCallback m_onFavoriteButtonPress;
  engine::Ref<SongPreview> preview;

  void Init(std::shared_ptr<TrackScriptableObject> track, TrackCallback onSelectButtonPress,
            TrackCallback onFavoriteButtonPress, engine::Ref<SongPreview> songPreview);
  // Shows the song's stored records and offer again (after a change made elsewhere).
  void Refresh();
  void HandleFavorite();

  // Bound to the row template's buttons.
  void OnSelectButtonPress();
  void OnFavoriteButtonPress();
  void OnPlayButtonPress();
  void OnBuyButtonPress();
  void OnFreeButtonPress();
  void OnDifficultyPress();

  // The song is unlocked: play shown, and the preview follows when it shows this song.
  void OnRewardUser();
  void ReloadAd();
  const engine::CallTable& Calls() const override;  // ReloadAd

  SongButtons Buttons() const { return {ButtonPlay, ButtonBuy, ButtonFree, Cost}; }
  void RemapRefs(const engine::RefRemap& map) override;

 private:
  bool PreviewShowsThisSong() const;
  // The song's other row (all songs or favourites) shows the same purchase.
  void KeepRowsInStep();
};

// Stores the song and the selected colour set as the level's targets and loads the level (once:
// presses while it loads change nothing).
void PlaySong(const TrackScriptableObject& track);

}  // namespace Orvane::Velmora
