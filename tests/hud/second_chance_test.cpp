// After a miss: the second-chance panel with its countdown, the continue button, and the result
// screen that follows (at once for a run too short to continue).
#include <map>

#include "game/level/CountdownText.h"
#include "game/level/ResultOutcome.h"
#include "game/level/SecondChanceOffer.h"
#include "hud/HudRig.h"
#include "support/SpinZoneMiss.h"

using namespace hud_test;

namespace {
class HudSecondChance : public HudRig {
 protected:
  // The run ends at an unspun spin zone, by the catcher's own code. The zone is one more object on
  // the road, and the miss takes it off, so the HUD judges the counts given to ObjectsLeftOnRoad.
  void Miss() { testing_support::MissASpinZone(world, *catcher, *koreo); }
};
}  // namespace

TEST_F(HudSecondChance, FewerThanFourPassedObjectsShowTheResultAtOnceAndAgainWhenTheDelayedCallRuns) {
  StartLevel();
  EvenFrameAt(-45);  // the run has its first star
  ObjectsLeftOnRoad(10, 7);
  Miss();
  EXPECT_TRUE(ui->ResultScreenShown());
  EXPECT_FALSE(ui->secondChancePanel->ActiveSelf());
  EXPECT_FALSE(ui->haveSecondChance);
  EXPECT_EQ(ui->ResultScreenCount(), 1);

  RunFor(6.0);
  ASSERT_TRUE(ui->firstStarGM->ActiveSelf()) << "the first chain has shown the earned star";
  EXPECT_EQ(ui->ResultScreenCount(), 1);
  RunFor(0.52);
  EXPECT_EQ(ui->ResultScreenCount(), 2) << "the miss's delayed result screen still runs";
  EXPECT_TRUE(ui->IsInvoking("FirstStar")) << "and starts the star chain again";
}

TEST_F(HudSecondChance, FourPassedObjectsOpenThePanel) {
  StartLevel();
  ObjectsLeftOnRoad(10, 6);
  ui->counterFill->SetFillAmount(0.2f);
  Miss();
  EXPECT_FALSE(ui->ResultScreenShown());
  EXPECT_TRUE(ui->secondChancePanel->ActiveSelf());
  EXPECT_TRUE(ui->haveSecondChance);
  EXPECT_EQ(ui->counterFill->FillAmount(), 1.0f);
}

TEST_F(HudSecondChance, TheCountdownShowsSixDownToZeroOverThreeHundredFixedSteps) {
  StartLevel();
  ObjectsLeftOnRoad(10, 2);
  world.time().fixedDeltaTime = 0.02f;
  ui->SecondChance();
  std::map<std::string, int> stepsShowing;
  std::vector<std::string> order;
  for (int step = 0; step < 300; ++step) {
    Frame(0.02);  // one fixed step per frame
    const std::string& shown = ui->timerText->text;
    if (order.empty() || order.back() != shown) order.push_back(shown);
    ++stepsShowing[shown];
  }
  EXPECT_EQ(order, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "0"}));
  // Each number holds while the remaining time rounds to it: half as long at the two ends.
  const std::map<std::string, int> expected{{"6", 25}, {"5", 50}, {"4", 50}, {"3", 50},
                                            {"2", 50}, {"1", 50}, {"0", 25}};
  for (const auto& [number, steps] : expected) EXPECT_NEAR(stepsShowing[number], steps, 1) << number;
  EXPECT_NEAR(ui->counterFill->FillAmount(), 0.0f, 1e-5f);
  EXPECT_FALSE(ui->ResultScreenShown()) << "reaching zero does nothing by itself";

  // The countdown keeps within 0..1 and stops with the result screen.
  Frame(0.02);
  EXPECT_EQ(ui->counterFill->FillAmount(), 0.0f);
  ui->counterFill->SetFillAmount(0.5f);
  ui->WinScreen();
  Frame(0.02);
  EXPECT_EQ(ui->counterFill->FillAmount(), 0.5f);
  EXPECT_FALSE(ui->secondChancePanel->ActiveSelf());
}

TEST(CountdownText, NearestWholeNumberWithHalvesAwayFromZero) {
  const std::pair<float, const char*> cases[] = {{6.0f, "6"}, {5.98f, "6"}, {5.5f, "6"}, {5.49f, "5"}, {2.5f, "3"},
                                                 {0.5f, "1"}, {0.49f, "0"}, {0.0f, "0"}, {-0.2f, "0"}};
  std::string out = "old";
  for (const auto& [value, text] : cases) {
    level_text::WriteWholeNumber(value, out);
    EXPECT_EQ(out, text) << value;
  }
}

TEST_F(HudSecondChance, TheContinueButtonReachesTheLevelDriverThroughTheScreen) {
  StartLevel();
  ObjectsLeftOnRoad(10, 2);
  Miss();
  ui->finger->SetActive(false);
  TapOn(ui->continueButton->Object());
  EXPECT_FALSE(ui->IsInvoking("WinScreen")) << "the continue cancels the pending result screen";
  EXPECT_FALSE(ui->secondChancePanel->ActiveSelf());
  EXPECT_TRUE(ui->finger->ActiveSelf());
  // This stand-in level has no song to rewind; what the driver logs about it is not the HUD's.
  log.Clear();
}

TEST_F(HudSecondChance, TheResultScreenShowsTheRunAndTheSongsRecord) {
  StartLevel(true, 2);
  Settings::GetTargetTrack()->SetHighScore(512);
  koreo->scores = 37;
  koreo->currentMoney = 14;
  ObjectsLeftOnRoad(10, 2);
  Miss();
  RunFor(6.6);
  ASSERT_TRUE(ui->ResultScreenShown());
  EXPECT_EQ(ui->songName->text, Settings::GetTargetTrack()->Title);
  EXPECT_EQ(ui->currentScores->text, "37");
  EXPECT_EQ(ui->maxScores->text, "512");
  EXPECT_EQ(ui->moneyText->text, "14");
  EXPECT_FALSE(ui->secondChancePanel->ActiveSelf());
  EXPECT_FALSE(ui->haveSecondChance);
}

TEST_F(HudSecondChance, ThePanelSaysWhatTheContinueCostsAndNoThanksGoesToTheResultAtOnce) {
  for (const int ad : {1, 0}) {
    SCOPED_TRACE("Ad = " + std::to_string(ad));
    prefs.SetInt(Keys::Ad, ad);
    StartLevel();
    auto* offer = world.FindComponent<SecondChanceOffer>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->label->text, ad == 1 ? "WATCH A VIDEO" : "CONTINUE");
    EXPECT_NE(offer->note->text.find(ad == 1 ? "video" : "Free"), std::string::npos) << offer->note->text;

    ObjectsLeftOnRoad(10, 6);
    Miss();
    ASSERT_TRUE(ui->secondChancePanel->ActiveSelf());
    TapOn(offer->declineButton->Object());
    EXPECT_TRUE(ui->ResultScreenShown());
    EXPECT_FALSE(ui->secondChancePanel->ActiveSelf());
    RunFor(7.0);
    EXPECT_EQ(ui->ResultScreenCount(), 1) << "the declined panel's delayed result screen does not come again";
  }
}

TEST_F(HudSecondChance, TheResultScreenTellsAClearFromAFailedRun) {
  EXPECT_EQ(ResultOutcome::FailText("RUN OVER - {}%", 0.437f), "RUN OVER - 43%");
  EXPECT_EQ(ResultOutcome::FailText("RUN OVER - {}%", 1.2f), "RUN OVER - 99%") << "a failed run never reads 100";
  for (const bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "clear" : "fail");
    StartLevel();
    auto* outcome = world.FindComponent<ResultOutcome>();
    ASSERT_NE(outcome, nullptr);
    ui->thirdStar = clear;
    ui->WinScreen();
    Frame();
    EXPECT_EQ(outcome->headline->text.rfind(clear ? "SONG CLEAR" : "RUN OVER", 0), 0u) << outcome->headline->text;
    EXPECT_EQ(outcome->panel->color.g, (clear ? outcome->clearPanel : outcome->failPanel).g);
  }
}
