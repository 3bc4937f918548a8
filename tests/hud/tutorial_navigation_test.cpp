// The first-play tutorial, the buttons that leave the level, and the developer reset key.
#include "game/level/PausePanel.h"
#include "hud/HudRig.h"

using namespace hud_test;

namespace {
// Taps buttons and presses keys in a running level, then checks which scene is active, how often
// it was built and what the preferences hold. The tutorial tests follow the overlay from its first
// step to the stored mark that keeps it from opening again. The navigation tests leave or rebuild
// the level, so anything fetched from it beforehand belongs to the old one; later checks go
// through the rig, the world or the preferences.
class HudTutorial : public HudRig {};
class HudNavigation : public HudRig {};
}  // namespace

TEST_F(HudTutorial, FirstPlayOpensTheTutorialAndItsTwoStepsLeadToTheTapHint) {
  StartLevel(false);
  ASSERT_TRUE(ui->tutorial);
  GameObject& tutorial = *ui->tutorial;
  // The overlay has to be a live copy. Working on the prefab itself would let the taps below
  // change or destroy the template.
  EXPECT_FALSE(tutorial.IsTemplate());
  EXPECT_NE(&tutorial, ui->tutorialPrefab.Get());
  EXPECT_FALSE(ui->finger->ActiveSelf());
  auto* canvas = tutorial.GetComponent<engine::ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode, engine::ui::CanvasRenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera.Get(), engine::Camera::Main(world));

  // The step buttons are the copy's children 1 and 2, not the template's.
  ASSERT_TRUE(ui->firstStep && ui->secondStep);
  EXPECT_EQ(&ui->firstStep->Object(), &tutorial.transform().GetChild(1).Object());
  EXPECT_EQ(&ui->secondStep->Object(), &tutorial.transform().GetChild(2).Object());
  EXPECT_TRUE(ui->firstStep->Object().ActiveSelf());
  EXPECT_FALSE(ui->secondStep->Object().ActiveSelf());

  TapOn(ui->firstStep->Object());
  EXPECT_FALSE(ui->firstStep->Object().ActiveSelf());
  EXPECT_TRUE(ui->secondStep->Object().ActiveSelf());
  // The mark stays 0 after the first step, so a tutorial left halfway does not count as done; only
  // the second tap sets it to 1.
  EXPECT_EQ(prefs.GetInt(Keys::First), 0);

  TapOn(ui->secondStep->Object());
  EXPECT_FALSE(ui->tutorial) << "the overlay is destroyed";
  EXPECT_EQ(prefs.GetInt(Keys::First), 1);
  EXPECT_TRUE(ui->finger->ActiveSelf());

  // The next level starts without it.
  world.LoadScene(kLevelSceneIndex);
  Frame();
  EXPECT_FALSE(ui->tutorial);
  EXPECT_TRUE(ui->finger->ActiveSelf());
}

TEST_F(HudTutorial, ACompletedTutorialShowsTheTapHintAtOnce) {
  StartLevel(true);
  EXPECT_FALSE(ui->tutorial);
  EXPECT_FALSE(ui->firstStep);
  EXPECT_TRUE(ui->finger->ActiveSelf());
}

TEST_F(HudNavigation, MenuButtonStoresSplashAndLoadsTheMenu) {
  StartLevel();
  // Ten objects with nine left means one passed, below the four a continue needs, so SecondChance
  // goes straight to the result screen and its buttons.
  ObjectsLeftOnRoad(10, 9);
  ui->SecondChance();  // too short a run: result screen at once
  ASSERT_TRUE(ui->ResultScreenShown());
  TapOn(ui->mainMenuButton->Object());
  EXPECT_EQ(world.ActiveScene(), 0);
  EXPECT_EQ(menuBuilds, 1);
  EXPECT_EQ(prefs.GetInt(Keys::Splash), 1);
}

TEST_F(HudNavigation, RestartButtonLoadsTheLevelAgain) {
  StartLevel();
  ObjectsLeftOnRoad(10, 9);
  ui->SecondChance();
  // Kept only to compare addresses: the restart replaces this manager, so the pointer must not be
  // dereferenced after the tap.
  UI_Manager* before = ui.Get();
  TapOn(ui->restartButton->Object());
  EXPECT_EQ(world.ActiveScene(), kLevelSceneIndex);
  // One build from StartLevel and one from the restart.
  EXPECT_EQ(levelBuilds, 2);
  EXPECT_NE(ui.Get(), before);
  // The static instance has to move to the new manager too, or code that reaches the HUD through
  // it would miss the rebuilt level.
  EXPECT_EQ(UI_Manager::instance.Get(), ui.Get());
  // Splash is stored on the way to the menu, as the test above shows; a restart must leave it
  // unset.
  EXPECT_FALSE(prefs.HasKey(Keys::Splash));
}

TEST_F(HudNavigation, KeyRRetriesTheLevelAndKeepsEveryStoredPreference) {
  Settings::SetGold(250);
  StartLevel();
  // Counted after StartLevel, so keys written while the level starts do not look like changes made
  // by the retry.
  const int stored = prefs.Count();
  world.input().PressKey(engine::Key::R);
  Frame();
  EXPECT_EQ(world.ActiveScene(), kLevelSceneIndex);
  EXPECT_EQ(levelBuilds, 2) << "a retry builds the level again";
  EXPECT_EQ(prefs.Count(), stored);
  EXPECT_EQ(Settings::GetGold(), 250);
}

TEST_F(HudNavigation, InDeveloperModeKeyRAsksAndOnlyTheConfirmationForgetsEverything) {
  prefs.SetInt(Keys::DeveloperMode, 1);
  Settings::SetGold(250);
  Settings::Tracks()[0]->SetStars(2);
  StartLevel();
  auto* panel = world.FindComponent<PausePanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->resetPanel);

  world.input().PressKey(engine::Key::R);
  Frame();
  EXPECT_TRUE(panel->resetPanel->ActiveInHierarchy()) << "the question shows";
  EXPECT_EQ(world.ActiveScene(), kLevelSceneIndex);
  TapOn(panel->resetCancelButton->Object());
  EXPECT_FALSE(panel->resetPanel->ActiveInHierarchy());
  EXPECT_EQ(Settings::GetGold(), 250) << "cancelled: nothing is forgotten";

  // The cancel closed the question, so the key has to be pressed again, with a frame run to handle
  // it, before the confirm button can be tapped.
  world.input().PressKey(engine::Key::R);
  Frame();
  TapOn(panel->resetConfirmButton->Object());
  // Zero keys means that gold, stars and the developer mode switch itself are gone, and that
  // loading scene 0 has written nothing back by this point.
  EXPECT_EQ(prefs.Count(), 0);
  EXPECT_EQ(world.ActiveScene(), 0);
  // Forgotten on disk too, not only until the next save.
  engine::Preferences reopened(prefs.File());
  EXPECT_EQ(reopened.Count(), 0);
}

TEST_F(HudNavigation, ThePausePanelStepsTheMusicAndEffectVolumes) {
  StartLevel();
  auto* panel = world.FindComponent<PausePanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->musicDown && panel->effectsUp);
  panel->musicDown->Click();
  panel->musicDown->Click();
  panel->effectsDown->Click();
  // No volume was stored beforehand, so both start from the default of 100 and move by 10 a click:
  // two clicks down give 80, one gives 90.
  EXPECT_EQ(prefs.GetInt(Keys::MusicVolume), 80);
  EXPECT_EQ(prefs.GetInt(Keys::EffectsVolume), 90);
  EXPECT_EQ(panel->musicValue->text, "80%");
  EXPECT_EQ(panel->effectsValue->text, "90%");
}
