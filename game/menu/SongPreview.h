// The preview panel of the song screen: the chosen song large, with its stars, best score and
// buttons, playing the song's music with a play/pause button while its artwork turns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menu/SongDisplay.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Orvane::Velmora {

class PreviewRotation;
class ScrollViewContent;
class ScrollViewSong;
class TrackScriptableObject;

class SongPreview : public engine::ComponentOf<SongPreview> {
 public:
  // Designer-set.
  engine::Ref<engine::ui::Image> Artwork;
  engine::Ref<engine::ui::Text> Title;
  std::vector<engine::Ref<engine::ui::Image>> Stars;
  engine::Ref<engine::ui::Text> Best;
  std::string StarOn = "shape:star";
  std::string StarOff = "shape:star";
  engine::Ref<engine::GameObject> ButtonPlay;
  engine::Ref<engine::GameObject> ButtonBuy;
  engine::Ref<engine::GameObject> ButtonFree;
  engine::Ref<engine::ui::Image> PlayPauseImage;
  std::string PlaySprite;
  std::string PauseSprite;
  engine::Ref<engine::AudioSource> Audio;
  std::shared_ptr<TrackScriptableObject> Track;  // set by SetSong
  engine::Ref<engine::ui::Image> FavoriteImage;
  std::string FavoriteSprite;
  std::string UnfavoriteSprite;
  engine::Ref<::Orvane::Velmora::PreviewRotation> PreviewRotation;
  engine::Ref<engine::ui::Text> Cost;
  engine::Ref<ScrollViewContent> scrollViewContent;
  // Set when a row is selected: the row last selected.
  engine::Ref<ScrollViewSong> songParent;
  bool firstPick = true;

  void Start() override;
  void Update() override;

  void SetSong(std::shared_ptr<TrackScriptableObject> track);
  // Bound to the panel's buttons.
  void OnButtonPlayPress();
  void OnButtonBuyPress();
  void OnButtonFreePress();
  void OnPlayPausePress();
  // The shown song's favourite state changed: the panel's icon follows.
  void OnFavoriteOnPress();

  void UnlockSong();
  void SongPrewievPurchase();
  void ReloadAd();
  const engine::CallTable& Calls() const override;  // ReloadAd

  // The music is playing, or will as soon as its clip has been decoded.
  bool IsPlaying() const;
  // The song clip the panel holds (decoded or being decoded); empty when none.
  const std::string& ClipPath() const { return m_clipPath; }
  // Where that clip's music is on disk (the song's AudioFile).
  const std::string& ClipFile() const { return m_clipFile; }

  SongButtons Buttons() const { return {ButtonPlay, ButtonBuy, ButtonFree, Cost}; }
  void RemapRefs(const engine::RefRemap& map) override;

 private:
  // The row that stands for the shown song: the one last selected, else its all-songs row.
  ScrollViewSong* Row() const;
  // Everything of the song but its music.
  void ShowSong(std::shared_ptr<TrackScriptableObject> track);
  void LoadClip(const TrackScriptableObject& song, bool play);
  void TakeDecodedClip();
  void UnloadClip();
  void SetRotating(bool on);

  std::string m_clipPath;
  std::string m_clipFile;
  bool m_clipReady = false;
  bool m_playWhenReady = false;
};

}  // namespace Orvane::Velmora
