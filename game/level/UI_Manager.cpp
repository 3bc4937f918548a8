#include "game/level/UI_Manager.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/SceneIndices.h"
#include "game/level/CatcherBase.h"
#include "game/level/CountdownText.h"
#include "game/level/KoreoManager.h"
#include "game/level/PracticeSession.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/services/TavrelManager.h"

using Orvane::Velmora::ProgressStore;
using Orvane::Velmora::Settings;
using Orvane::Velmora::TrackScriptableObject;
namespace Keys = Orvane::Velmora::StoredKeys;

namespace {

// Just under 1/300: the countdown empties over 300 fixed steps, six seconds at the 0.02 s step.
constexpr float kCountdownStep = 0.0033333332f;
constexpr int kMaxStoredStars = 3;

// A reference the scene must have set. Failing loudly here stops only the hook that needed it,
// with a message that says which link is missing.
template <class T>
T& Need(const engine::Ref<T>& ref, std::string_view field) {
  if (T* target = ref.Get()) return *target;
  throw std::runtime_error("UI_Manager: '" + std::string(field) +
                           "' is not set or its object is gone; the level HUD builder sets it from "
                           "assets/level/hud.json (section 'fields') and the level scene's singletons");
}

// The song whose stars this run earns: the entry at the chosen position of the song list.
TrackScriptableObject& SongAtTargetPosition() {
  Settings::TrackList& tracks = Settings::Tracks();
  const int position = Settings::GetTargetTrackID();
  if (position < 0 || position >= static_cast<int>(tracks.size()) || !tracks[position])
    throw std::out_of_range("UI_Manager: the chosen song " + std::to_string(position) + " is not in the song list (" +
                            std::to_string(tracks.size()) +
                            " songs); pick a song in the menu, or check the 'ID' fields in assets/Tracks");
  return *tracks[position];
}

engine::ui::Button& StepButton(engine::GameObject& tutorialCopy, int child) {
  engine::GameObject& step = tutorialCopy.transform().GetChild(child).Object();
  if (auto* button = step.GetComponent<engine::ui::Button>()) return *button;
  throw std::runtime_error("UI_Manager: child " + std::to_string(child) + " ('" + step.Name() +
                           "') of the tutorial has no button; give it \"button\" in assets/level/hud.json");
}

// One star of the result screen's chain; false when the star was not earned, which ends the chain.
bool ShowStar(bool earned, const engine::Ref<engine::GameObject>& icon, std::string_view field,
              const std::string& goldSprite) {
  if (!earned) return false;
  engine::GameObject& star = Need(icon, field);
  star.RequireComponent<engine::Animator>().Play("Star_IN");
  star.RequireComponent<engine::ui::Image>().sprite = goldSprite;
  star.SetActive(true);
  return true;
}

}  // namespace

void UI_Manager::Awake() { instance = this; }

void UI_Manager::Start() {
  _koreo = KoreoManager::instance;
  _catcherController = CatcherBase::instance;

  Need(continueButton, "continueButton").onClick.AddPersistentListener(Need(_koreo, "_koreo"), &KoreoManager::Continue);
  Need(mainMenuButton, "mainMenuButton").onClick.AddPersistentListener(*this, &UI_Manager::ReturnToMenu);
  Need(restartButton, "restartButton").onClick.AddPersistentListener(*this, &UI_Manager::Restart);

  if (ProgressStore::Preferences().GetInt(Keys::First) != 0) {
    Need(finger, "finger").SetActive(true);
    return;
  }
  engine::GameObject& copy = GetWorld().Instantiate(Need(tutorialPrefab, "tutorialPrefab"));
  tutorial = copy;
  auto* canvas = copy.GetComponent<engine::ui::Canvas>();
  if (!canvas)
    throw std::runtime_error("UI_Manager: the tutorial template '" + copy.Name() +
                             "' has no canvas; give its root \"canvas\" in assets/level/hud.json");
  canvas->RenderWithCamera(engine::Camera::Main(GetWorld()));
  firstStep = StepButton(copy, 1);
  secondStep = StepButton(copy, 2);
  firstStep->onClick.AddPersistentListener(*this, &UI_Manager::FirstStep);
  secondStep->onClick.AddPersistentListener(*this, &UI_Manager::SecondStep);
  Need(finger, "finger").SetActive(false);
}

void UI_Manager::FirstStep() {
  Need(firstStep, "firstStep").Object().SetActive(false);
  Need(secondStep, "secondStep").Object().SetActive(true);
}

void UI_Manager::SecondStep() {
  Need(secondStep, "secondStep").Object().SetActive(false);
  if (engine::GameObject* open = tutorial.Get()) GetWorld().Destroy(*open);
  ProgressStore::Preferences().SetInt(Keys::First, 1);
  Need(finger, "finger").SetActive(true);
}

void UI_Manager::ReturnToMenu() {
  engine::Preferences& prefs = ProgressStore::Preferences();
  prefs.SetInt(Keys::Splash, 1);
  prefs.Flush();  // leaving a level: what it earned goes to disk now, without waiting for it
  GetWorld().LoadScene(kMenuSceneIndex);
}

void UI_Manager::Restart() { GetWorld().LoadScene(kLevelSceneIndex); }

void UI_Manager::LateUpdate() {
  if (GetWorld().time().frameCount % 2 != 0) return;

  // The road is the only thing that moves, so its parent's z tells how far the run has come.
  const float z = Need(finishVec, "finishVec").Position().z;
  fill = z == 0.0f ? 0.0f : 1.0f / std::fabs(startZ / z);
  // Practice earns no stars and has no result screen: its section loops (KoreoPractice.cpp).
  if (PracticeSession::Active()) return;

  // Stored stars count only while progress lies inside a window on an even frame. Reading the
  // record builds its key, so it is read once, when a window first opens, and then followed
  // through this HUD's own writes: nothing else writes a song's stars during a level.
  const bool inFirstWindow = fill >= 0.4f && fill <= 0.5f;
  const bool inSecondWindow = fill >= 0.7f && fill <= 0.8f;
  const bool pastTheEnd = fill > 1.0f;
  if (storedStars_ < kMaxStoredStars && (inFirstWindow || inSecondWindow || pastTheEnd)) {
    TrackScriptableObject& song = SongAtTargetPosition();
    if (storedStars_ < 0) storedStars_ = song.GetStars();
    // Each test sees the value the previous one may have just written.
    if (inFirstWindow && storedStars_ < 1) song.SetStars(storedStars_ = 1);
    if (inSecondWindow && storedStars_ <= 1) song.SetStars(storedStars_ = 2);
    if (pastTheEnd && storedStars_ <= 2) song.SetStars(storedStars_ = 3);
  }

  if (fill >= 0.4f && !firstStar) {
    Need(Need(_catcherController, "_catcherController").starPS, "_catcherController.starPS").Play();
    firstStar = true;
  }
  if (fill >= 0.7f && !secondStar) {
    Need(Need(_catcherController, "_catcherController").starPS, "_catcherController.starPS").Play();
    secondStar = true;
  }
  if (fill >= 1.0f && !thirdStar) {
    Need(Need(_catcherController, "_catcherController").starPS, "_catcherController.starPS").Play();
    thirdStar = true;
    ScheduleWinScreen(1.0f);
    const std::string event = "finish_" + SongAtTargetPosition().Title;
    Tavrel::TavrelManager* bridge = Tavrel::TavrelManager::Instance();
    if (!bridge || !bridge->analyticsManager)
      throw std::runtime_error("UI_Manager: no services bridge to send \"" + event +
                               "\" to; scene 0 must create Tavrel::TavrelManager before the level");
    bridge->analyticsManager->TrackEvent(event);
  }
}

void UI_Manager::SecondChance() {
  const KoreoManager& koreo = Need(_koreo, "_koreo");
  // Too short a run to be worth a continue: straight to the result screen.
  if (koreo.allObj - static_cast<int>(koreo.allObjectsOnRoad.size()) < 4) {
    WinScreen();
    return;
  }
  Need(counterFill, "counterFill").SetFillAmount(1.0f);
  Need(secondChancePanel, "secondChancePanel").SetActive(true);
  haveSecondChance = true;
}

void UI_Manager::FixedUpdate() {
  if (!haveSecondChance) return;
  // Nothing happens at zero: the result screen comes from the delayed WinScreen of the miss.
  engine::ui::Image& countdown = Need(counterFill, "counterFill");
  countdown.SetFillAmount(countdown.FillAmount() - kCountdownStep);
  level_text::WriteWholeNumber(countdown.FillAmount() * 6, Need(timerText, "timerText").text);
}

void UI_Manager::ScheduleWinScreen(float seconds) { Invoke("WinScreen", seconds); }

void UI_Manager::CancelWinScreen() { CancelInvoke("WinScreen"); }

void UI_Manager::WinScreen() {
  haveSecondChance = false;
  const KoreoManager& koreo = Need(_koreo, "_koreo");
  const auto song = Settings::GetTargetTrack();
  if (!song)
    throw std::runtime_error("UI_Manager: no song in the list has the chosen ID " +
                             std::to_string(Settings::GetTargetTrackID()) +
                             "; pick a song in the menu, or check the 'ID' fields in assets/Tracks");
  Need(currentScores, "currentScores").text = std::to_string(koreo.scores);
  Need(maxScores, "maxScores").text = std::to_string(song->GetHighScore());
  Need(songName, "songName").text = song->Title;
  Need(moneyText, "moneyText").text = std::to_string(koreo.currentMoney);
  Need(secondChancePanel, "secondChancePanel").SetActive(false);
  Need(winScreen, "winScreen").SetActive(true);
  ++resultScreenCount_;
  resultScreenTime_ = GetWorld().time().time;
  ProgressStore::Preferences().Flush();  // the run is over: its record goes to disk now
  Invoke("FirstStar", 0.5f);
}

void UI_Manager::FirstStar() {
  if (ShowStar(firstStar, firstStarGM, "firstStarGM", goldStar)) Invoke("SecondStar", 0.3f);
}

void UI_Manager::SecondStar() {
  if (ShowStar(secondStar, secondStarGM, "secondStarGM", goldStar)) Invoke("ThirdStar", 0.3f);
}

void UI_Manager::ThirdStar() { ShowStar(thirdStar, thirdStarGM, "thirdStarGM", goldStar); }

bool UI_Manager::ResultScreenShown() const {
  const engine::GameObject* screen = winScreen.Get();
  return screen && screen->ActiveInHierarchy();
}

const engine::CallTable& UI_Manager::Calls() const {
  static const engine::CallTable table = engine::CallTable::Of<UI_Manager>({
      {"WinScreen", &UI_Manager::WinScreen},
      {"FirstStar", &UI_Manager::FirstStar},
      {"SecondStar", &UI_Manager::SecondStar},
      {"ThirdStar", &UI_Manager::ThirdStar},
  });
  return table;
}
