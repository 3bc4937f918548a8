// The controller of scene 0: the splash, the colour-set entries, the start of the adverts and
// analytics, the hidden developer console (three fingers held while DEVELOPER_MODE is set) and
// the asynchronous load of the level behind the loading bar. Its one instance is published so
// the song list, the colour sets and the free-coins button reach it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine::ui
namespace Orvane::Velmora {
class ScreenFade;
}
class ColorSet;

class MainMenu : public engine::ComponentOf<MainMenu> {
 public:
  static inline engine::Ref<MainMenu> instance;

  // Designer-set (assets/menu/main_menu.json).
  bool DEVELOPER_MODE = false;
  bool haveAd = true;
  engine::Ref<engine::GameObject> splashScreen;
  // Where the menu learns the player's local day (days since 1970), for the once-a-day splash.
  int (*today)() = nullptr;  // null: the system clock
  engine::Ref<engine::Transform> colorSetsParent;
  engine::Ref<engine::Transform> tracksParent;
  std::vector<engine::Ref<ColorSet>> colorSets;  // filled before the first frame, in child order
  engine::Ref<engine::ui::Button> closeDevConsole;
  engine::Ref<engine::GameObject> devConsole;
  float needHoldTime = 1.0f;  // counts down while three fingers are held
  float holdTime = 0;         // the designer's needHoldTime, copied before the first frame
  engine::Ref<engine::ui::Button> unlockAllTracks;
  engine::Ref<engine::ui::Button> unlockAllStyles;
  engine::Ref<engine::ui::Toggle> immortaity;
  engine::Ref<engine::ui::Toggle> alwaysPerfect;
  engine::Ref<engine::GameObject> loadPanel;
  engine::Ref<engine::ui::Image> loadingBar;
  engine::Ref<engine::ui::Text> percent;
  // The screen fade that covers the menu while the level loads (optional).
  engine::Ref<Orvane::Velmora::ScreenFade> transition;
  float transitionSeconds = 0.4f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  const engine::CallTable& Calls() const override;  // NonRaycastSplashScreen, OffSplashScreen

  void OpenCheatPanel();
  void CloseCheatPanel();
  void UnlockAllTracks();
  void UnlockAllStyles();
  void SetImmortality(bool on);
  void SetPerf(bool on);
  void NonRaycastSplashScreen();
  void OffSplashScreen();
  // The routine that loads the level; start it with StartRoutine. A second one started while the
  // level is already loading ends at once, so the level is loaded once.
  engine::Routine AsyncLoad();
  bool IsLoading() const { return m_loading; }
  // Loading progress (0..0.9 from the engine) as the bar's fill and the per-cent text.
  void ShowLoadProgress(float progress);

 private:
  void ClearDeveloperOptions();
  bool m_loading = false;
};
