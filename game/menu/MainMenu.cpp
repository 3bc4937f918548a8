/*
 * Runs the menu scene from its start to the loading of the level. Start leaves practice, decides
 * whether the splash shows, collects the colour sets and wires the console; Update handles the
 * keys, splash skipping and the three-finger hold. The splash goes away in two calls scheduled by
 * name, the first scheduling the second. The developer switches are kept in the preferences store,
 * from which Start restores the toggles. AsyncLoad is a routine that loads the level and refreshes
 * the progress display each frame.
 */
#include "game/menu/MainMenu.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menu/ColorSet.h"
#include "game/menu/MenuServices.h"
#include "game/menu/ScreenFade.h"
#include "game/menu/ScrollViewSong.h"
#include "game/menu/SplashDay.h"
#include "game/level/PracticeSession.h"
#include "game/SceneIndices.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/TrackScriptableObject.h"

using Orvane::Velmora::ProgressStore;
using Orvane::Velmora::Settings;
namespace keys = Orvane::Velmora::StoredKeys;

namespace {
constexpr float kSplashTouchSeconds = 1.5f;  // the splash catches touches this long
constexpr float kSplashFadeSeconds = 0.5f;   // then stays this much longer
constexpr float kHoldStep = 0.02f;           // per qualifying touch and frame
constexpr float kLoadEnd = 0.9f;             // the engine's progress when loading has finished

engine::Preferences& Prefs() { return ProgressStore::Preferences(); }

void Bind(const engine::Ref<engine::ui::Button>& button, MainMenu& menu, void (MainMenu::*method)()) {
  if (auto* b = button.Get()) b->onClick.AddPersistentListener(menu, method);
}
}  // namespace

void MainMenu::Awake() { instance = *this; }

void MainMenu::Start() {
  // Back from practice: the store reads as before it, and the game runs at full speed again.
  const bool fromPractice = PracticeSession::Active();
  // Active is asked before End, and End comes before the first use of the preferences, so the
  // reads and writes below reach the restored store.
  PracticeSession::End();
  if (fromPractice) GetWorld().time().timeScale = 1;
  auto& prefs = Prefs();
  prefs.SetInt(keys::Ad, haveAd ? 1 : 0);
  prefs.SetInt(keys::DeveloperMode, DEVELOPER_MODE ? 1 : 0);  // the level's developer reset asks for it
  holdTime = needHoldTime;
  GetWorld().input().SetMultiTouchEnabled(true);

  const int day = today ? today() : Orvane::Velmora::splash_day::Today();
  // Any one of three things hides the splash: a return from practice, the stored flag at 1, or a
  // day on which it is not due.
  if (fromPractice || prefs.GetInt(keys::Splash, 0) == 1 ||
      !Orvane::Velmora::splash_day::IsDue(prefs.GetInt(keys::SplashShownDay, 0), day)) {
    if (splashScreen) splashScreen->SetActive(false);
  } else {
    // The day is stored only when the splash shows, so a start that skips it does not use up the
    // day's showing.
    prefs.SetInt(keys::SplashShownDay, day);
    Invoke("NonRaycastSplashScreen", kSplashTouchSeconds);
  }
  // Clearing the flag makes a stored 1 skip the splash for one start only.
  prefs.SetInt(keys::Splash, 0);

  colorSets.clear();
  if (engine::Transform* parent = colorSetsParent.Get()) {
    for (engine::Transform* child : parent->Children()) {
      auto* set = child->Object().GetComponent<ColorSet>();
      if (!set)
        throw std::runtime_error("main menu: the colour-set entry '" + child->Object().Name() +
                                 "' has no ColorSet (every child of the colour-set row needs one)");
      colorSets.emplace_back(set);
      set->ConnectComponents();
    }
  }

  Bind(closeDevConsole, *this, &MainMenu::CloseCheatPanel);
  Bind(unlockAllTracks, *this, &MainMenu::UnlockAllTracks);
  Bind(unlockAllStyles, *this, &MainMenu::UnlockAllStyles);

  // The stored states first, the listeners after: restoring them writes nothing.
  if (auto* t = immortaity.Get()) {
    t->SetIsOnWithoutNotify(prefs.GetInt(keys::Immortal, 0) != 0);
    t->onValueChanged.AddPersistentListener(*this, &MainMenu::SetImmortality);
  }
  if (auto* t = alwaysPerfect.Get()) {
    t->SetIsOnWithoutNotify(prefs.GetInt(keys::AlPerf, 0) != 0);
    t->onValueChanged.AddPersistentListener(*this, &MainMenu::SetPerf);
  }

  Orvane::Velmora::MenuServices::ReloadAd();
  Orvane::Velmora::MenuServices::RefreshActivation();
}

void MainMenu::Update() {
  const engine::Input& input = GetWorld().input();
  // Once per press: read per frame, a slow frame's several fixed steps would each add the gold.
  if (input.KeyDown(engine::Key::A) && !input.TextCaptured()) Settings::SetGold(Settings::GetGold() + 100);
  // A player who has seen the splash before need not wait for it: a tap, Space or Enter ends it.
  const bool skip = input.PointerDown() || input.KeyDown(engine::Key::Space) || input.KeyDown(engine::Key::Enter);
  if (skip && splashScreen && splashScreen->ActiveSelf()) {
    // Either stage may still be pending when the player skips, so both are cancelled.
    CancelInvoke("NonRaycastSplashScreen");
    CancelInvoke("OffSplashScreen");
    OffSplashScreen();
  }
  if (!DEVELOPER_MODE) return;
  const bool consoleShown = devConsole && devConsole->ActiveSelf();
  // Exactly three touches must stay down without a break; one finger more or less restores the
  // full time.
  if (input.TouchCount() != 3 || consoleShown) {
    needHoldTime = holdTime;
    return;
  }
  for (const engine::Touch& touch : input.Touches()) {
    if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Stationary) continue;
    // Three still fingers take 0.06 a frame, so a hold time of 1 runs out in the 17th frame; a
    // moving finger takes nothing but does not restart the count.
    needHoldTime -= kHoldStep;
    if (needHoldTime <= 0) OpenCheatPanel();
  }
}

void MainMenu::OnApplicationPause(bool paused) {
  if (paused) ClearDeveloperOptions();
}

void MainMenu::OnApplicationQuit() { ClearDeveloperOptions(); }

// Start restores both toggles from these keys, so after a pause or quit a new start of the menu
// shows them off unless they were set again.
void MainMenu::ClearDeveloperOptions() {
  Prefs().SetInt(keys::Immortal, 0);
  Prefs().SetInt(keys::AlPerf, 0);
}

const engine::CallTable& MainMenu::Calls() const {
  // Invoke and CancelInvoke name these methods by string, so the strings here must match theirs
  // exactly.
  static const auto table = engine::CallTable::Of<MainMenu>(
      {{"NonRaycastSplashScreen", &MainMenu::NonRaycastSplashScreen}, {"OffSplashScreen", &MainMenu::OffSplashScreen}});
  return table;
}

void MainMenu::OpenCheatPanel() {
  if (devConsole) devConsole->SetActive(true);
}

void MainMenu::CloseCheatPanel() {
  if (devConsole) devConsole->SetActive(false);
}

void MainMenu::UnlockAllTracks() {
  engine::Transform* parent = tracksParent.Get();
  if (!parent) return;
  for (engine::Transform* child : parent->Children()) {
    auto* row = child->Object().GetComponent<Orvane::Velmora::ScrollViewSong>();
    if (!row) throw std::runtime_error("main menu: the song row '" + child->Object().Name() + "' has no ScrollViewSong");
    // Each unowned track is unlocked through its row's own reward method; rows without a track are
    // passed over.
    if (row->Track && !row->Track->GetIsPurchased()) row->OnRewardUser();
  }
}

void MainMenu::UnlockAllStyles() {
  for (const auto& ref : colorSets)
    if (ColorSet* set = ref.Get()) {
      set->ConnectComponents();
      set->BuyUnlock();
    }
}

void MainMenu::SetImmortality(bool on) { Prefs().SetInt(keys::Immortal, on ? 1 : 0); }
void MainMenu::SetPerf(bool on) { Prefs().SetInt(keys::AlPerf, on ? 1 : 0); }

void MainMenu::NonRaycastSplashScreen() {
  if (engine::GameObject* splash = splashScreen.Get()) {
    // The splash needs a first child with an Image. Once that stops catching touches, they pass
    // through it for the last half second, until 2 s after Start.
    auto& first = splash->transform().GetChild(0).Object();
    first.RequireComponent<engine::ui::Image>().raycastTarget = false;
  }
  Invoke("OffSplashScreen", kSplashFadeSeconds);
}

void MainMenu::OffSplashScreen() {
  if (splashScreen) splashScreen->SetActive(false);
}

void MainMenu::ShowLoadProgress(float progress) {
  // A progress of 0.45 gives 0.5, shown as 50%; 0.9 fills the bar.
  float fill = progress / kLoadEnd;
  if (auto* bar = loadingBar.Get()) {
    bar->SetFillAmount(fill);
    // Reading the value back makes the text agree with what the bar holds.
    fill = bar->FillAmount();
  }
  if (auto* text = percent.Get()) text->text = std::to_string(std::lround(fill * 100)) + "%";
}

engine::Routine MainMenu::AsyncLoad() {
  if (m_loading) co_return;
  // Nothing here sets this back, so one menu starts a single load and IsLoading stays true from
  // now on.
  m_loading = true;
  if (loadPanel) loadPanel->SetActive(true);
  if (auto* fade = transition.Get()) fade->FadeIn(transitionSeconds);
  auto load = GetWorld().LoadSceneAsync(kLevelSceneIndex);
  while (!load->done) {
    ShowLoadProgress(load->progress);
    co_await engine::WaitFrame{};
  }
}
