// The level's HUD: tutorial, tap hint, progress with stars, second-chance panel with its
// countdown, result screen with its star chain, restart and return to the menu.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class KoreoManager;
class CatcherBase;

class UI_Manager : public engine::ComponentOf<UI_Manager> {
 public:
  engine::Ref<KoreoManager> _koreo;
  engine::Ref<CatcherBase> _catcherController;
  static inline engine::Ref<UI_Manager> instance;
  engine::Ref<engine::ui::Button> continueButton, restartButton, mainMenuButton;  // designer
  engine::Ref<engine::ui::Text> songName, currentScores, maxScores, moneyText;    // designer
  engine::Ref<engine::GameObject> secondChancePanel;                          // designer
  engine::Ref<engine::GameObject> winScreen;                                  // designer
  engine::Ref<engine::GameObject> tutorialPrefab;                             // designer (template)
  engine::Ref<engine::GameObject> tutorial;
  engine::Ref<engine::GameObject> finger;                                     // designer
  engine::Ref<engine::GameObject> firstStarGM, secondStarGM, thirdStarGM;     // designer
  std::string goldStar;                                                       // designer (sprite)
  engine::Ref<engine::ui::Text> timerText;                                        // designer
  engine::Ref<engine::ui::Image> counterFill;                                     // designer
  float startZ = 0;
  engine::Ref<engine::Transform> finishVec;
  bool firstStar = false, secondStar = false, thirdStar = false;
  bool haveSecondChance = false;
  engine::Ref<engine::ui::Button> firstStep, secondStep;
  float fill = 0;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  const engine::CallTable& Calls() const override;  // WinScreen, FirstStar, SecondStar, ThirdStar

  void FirstStep();
  void SecondStep();
  void ReturnToMenu();
  void Restart();
  void SecondChance();
  void WinScreen();
  // The result screen as a delayed call, and taking it back (a continue before it runs).
  void ScheduleWinScreen(float seconds);
  void CancelWinScreen();
  void FirstStar();
  void SecondStar();
  void ThirdStar();

  // Read-only views for drivers that watch a run from outside (the headless autoplay, tests).
  bool ResultScreenShown() const;                             // winScreen is active
  int ResultScreenCount() const { return resultScreenCount_; }  // times WinScreen ran in this scene
  double ResultScreenTime() const { return resultScreenTime_; } // game time of the last one; -1 before

 private:
  int storedStars_ = -1;  // the song's stored stars as last read or written here; -1 before the first read
  int resultScreenCount_ = 0;
  double resultScreenTime_ = -1;
};
