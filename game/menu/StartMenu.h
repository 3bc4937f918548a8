// Scene 0 for now: a compact song picker. It does the menu's duties toward the rest of the game
// (stores the ads switch as "Ad", honours and clears "Splash", starts the ad network and the
// analytics service, keeps the target song and colour set for the level) and lets the player pick
// a song, buy it with gold or unlock it with a rewarded video, choose a colour set and play.
// The full main menu (splash, developer console, favourites, preview, shop) replaces it later.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
struct SceneLoad;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class StartMenu : public engine::ComponentOf<StartMenu> {
 public:
  struct SongRow {
    int trackID = 0;
    engine::Ref<engine::ui::Text> label;
  };

  static inline engine::Ref<StartMenu> instance;

  bool haveAd = true;   // designer: rewarded videos are in use
  int colorSetCount = 1;  // designer: how many colour sets the level offers
  std::vector<SongRow> rows;
  engine::Ref<engine::ui::Text> goldText;
  engine::Ref<engine::ui::Text> colorSetText;
  engine::Ref<engine::GameObject> loadPanel;
  engine::Ref<engine::ui::Image> loadingBar;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  const engine::CallTable& Calls() const override;  // ReloadAd

  // The row of song `trackID` was pressed: play it, buy it, or unlock it with a video.
  void PressSong(int trackID);
  void NextColorSet();
  void Play(int trackID);
  void ReloadAd();

 private:
  void Refresh();
  engine::Routine AsyncLoad();
  int goldListener_ = 0;
  bool loading_ = false;
};
