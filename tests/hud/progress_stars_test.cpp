// Progress along the road, the stars stored per song and the stars of the run, the end of the road.
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>

#include "hud/HudRig.h"

using namespace hud_test;

namespace {
class HudProgress : public HudRig {};
}  // namespace

TEST_F(HudProgress, OddFramesDoNothingAndEvenFramesMeasureTheRoad) {
  StartLevel();
  EXPECT_EQ(ui->fill, 0.0f) << "the road has not moved: its parent's z is 0";

  ASSERT_EQ(world.time().frameCount % 2, 1);
  road->SetPosition({0, 0, -45});
  Frame();  // odd
  EXPECT_EQ(ui->fill, 0.0f);
  EXPECT_FALSE(ui->firstStar);
  EXPECT_EQ(StoredStars(), 0);
  EXPECT_EQ(starPS->PlayCount(), 0u);

  Frame();  // even
  EXPECT_NEAR(ui->fill, 0.45f, 1e-6f);
  EXPECT_TRUE(ui->firstStar);
  EXPECT_EQ(StoredStars(), 1);
  EXPECT_EQ(starPS->PlayCount(), 1u);

  // After a continue the road may stand behind its start: the distance still counts.
  EvenFrameAt(30);
  EXPECT_NEAR(ui->fill, 0.3f, 1e-6f);
}

TEST_F(HudProgress, AWindowJumpedOverBetweenEvenFramesStoresNoStarButTheRunStillEarnsIt) {
  StartLevel();
  EvenFrameAt(-39);
  EvenFrameAt(-51);  // 0.39 -> 0.51: the 0.4..0.5 window never seen on an even frame
  EXPECT_EQ(StoredStars(), 0);
  EXPECT_TRUE(ui->firstStar);
  EvenFrameAt(-81);  // over 0.7..0.8
  EXPECT_EQ(StoredStars(), 0);
  EXPECT_TRUE(ui->secondStar);
  EXPECT_EQ(starPS->PlayCount(), 2u) << "one burst per star of the run";

  EvenFrameAt(-100);  // exactly 1: the run's third star, but the stored one needs more than 1
  EXPECT_TRUE(ui->thirdStar);
  EXPECT_EQ(StoredStars(), 0);
  EvenFrameAt(-100.5f);
  EXPECT_EQ(StoredStars(), 3) << "past the end stores 3 whatever was missed";
}

// Each window edge met exactly, and one float step inside and outside it. The road's start is at
// 0 and its last object 100 units further, so progress is the road's travel over 100: z = -40 gives
// exactly 0.4f, and the next float of z either way gives progress just below or just above it.
TEST_F(HudProgress, StarWindowsAtAndAroundEveryEdge) {
  enum class Side { Below, At, Above };
  struct Case {
    float edge;  // the progress value the road's position is worked from
    Side side;
    int stored;  // stored stars after one even frame there, from none
    bool first, second, third;  // the run's stars
  };
  const Case cases[] = {
      {0.4f, Side::Below, 0, false, false, false}, {0.4f, Side::At, 1, true, false, false},
      {0.4f, Side::Above, 1, true, false, false},  {0.5f, Side::Below, 1, true, false, false},
      {0.5f, Side::At, 1, true, false, false},     {0.5f, Side::Above, 0, true, false, false},
      {0.7f, Side::Below, 0, true, false, false},  {0.7f, Side::At, 2, true, true, false},
      {0.7f, Side::Above, 2, true, true, false},   {0.8f, Side::Below, 2, true, true, false},
      {0.8f, Side::At, 2, true, true, false},      {0.8f, Side::Above, 0, true, true, false},
      {1.0f, Side::Below, 0, true, true, false},   {1.0f, Side::At, 0, true, true, true},
      {1.0f, Side::Above, 3, true, true, true},
  };
  for (const Case& c : cases) {
    const float atEdge = -c.edge * kRoadLength;  // -40, -50, -70, -80, -100: exact in float
    const float z = c.side == Side::At    ? atEdge
                    : c.side == Side::Below ? std::nextafter(atEdge, 0.0f)
                                            : std::nextafter(atEdge, -1000.0f);
    const char* side = c.side == Side::At ? "at" : c.side == Side::Below ? "just below" : "just above";
    SCOPED_TRACE(testing::Message() << "progress " << side << " " << c.edge << " (road z " << z << ")");
    Settings::Tracks()[0]->SetStars(0);
    StartLevel();
    EvenFrameAt(z);
    if (c.side == Side::At) {
      ASSERT_EQ(ui->fill, c.edge);
    } else if (c.side == Side::Below) {
      ASSERT_LT(ui->fill, c.edge);
    } else {
      ASSERT_GT(ui->fill, c.edge);
    }
    EXPECT_EQ(StoredStars(), c.stored);
    EXPECT_EQ(ui->firstStar, c.first);
    EXPECT_EQ(ui->secondStar, c.second);
    EXPECT_EQ(ui->thirdStar, c.third);
    EXPECT_EQ(starPS->PlayCount(), static_cast<size_t>(c.first + c.second + c.third)) << "one burst per star of the run";
    EXPECT_EQ(ui->IsInvoking("WinScreen"), c.third) << "the third star brings the result screen";
  }
}

TEST_F(HudProgress, StoredStarsOnlyGoUp) {
  struct Case {
    int stored;
    std::vector<float> progress;  // one even frame each
    int expected;
  };
  const Case cases[] = {
      {0, {0.45f}, 1},
      {0, {0.45f, 0.75f}, 2},
      {0, {0.75f}, 2},
      {1, {0.75f}, 2},
      {2, {0.45f}, 2},
      {2, {0.75f}, 2},
      {0, {1.01f}, 3},
      {2, {1.01f}, 3},
      {5, {0.45f, 0.75f, 1.2f}, 5},  // an out-of-range record is never lowered either
  };
  for (const Case& c : cases) {
    Settings::Tracks()[0]->SetStars(c.stored);
    StartLevel();
    for (float p : c.progress) EvenFrameAt(-p * kRoadLength);
    EXPECT_EQ(StoredStars(), c.expected) << "stored " << c.stored << ", last progress " << c.progress.back();
  }
}

TEST_F(HudProgress, ASongWithThreeStoredStarsIsNeverWrittenAgain) {
  Settings::Tracks()[0]->SetStars(3);
  StartLevel();
  // Every write saves the preferences file at once; with it gone, any write would bring it back.
  std::filesystem::remove(prefs.File());
  for (float p : {0.45f, 0.75f, 1.01f, 1.2f, 1.5f}) EvenFrameAt(-p * kRoadLength);
  EXPECT_FALSE(std::filesystem::exists(prefs.File()));
  EXPECT_EQ(StoredStars(), 3);
}

TEST_F(HudProgress, TheEndOfTheRoadSendsOneFinishEventAndShowsTheResultOneSecondLater) {
  StartLevel(true, 1);
  const std::string title = Settings::Tracks()[1]->Title;
  ASSERT_NE(title.find(' '), std::string::npos) << "a title with a space shows that nothing is inserted or changed";

  EvenFrameAt(-101);
  const double finishedAt = world.time().time;
  EXPECT_EQ(SentEvents(), std::vector<std::string>{"finish_" + title});
  EXPECT_TRUE(ui->IsInvoking("WinScreen"));

  // The road keeps moving after its end; the event is not sent again.
  for (int frame = 1; frame <= 70; ++frame) {
    road->SetPosition({0, 0, -101.0f - 0.5f * static_cast<float>(frame)});
    Frame();
    if (world.time().time - finishedAt < 0.98) {
      ASSERT_FALSE(ui->ResultScreenShown());
    }
  }
  EXPECT_EQ(SentEvents(), std::vector<std::string>{"finish_" + title});
  ASSERT_TRUE(ui->ResultScreenShown());
  EXPECT_EQ(ui->ResultScreenCount(), 1);
  EXPECT_NEAR(ui->ResultScreenTime() - finishedAt, 1.0, 1.0 / 60 + 1e-6);
  EXPECT_EQ(starPS->PlayCount(), 3u);
}

TEST_F(HudProgress, ARunEndingBetweenTheFirstAndSecondMarkShowsOneStar) {
  StartLevel();
  EvenFrameAt(-55);
  ui->WinScreen();
  GameObject& first = *ui->firstStarGM;
  GameObject& second = *ui->secondStarGM;
  GameObject& third = *ui->thirdStarGM;
  first.GetComponent<engine::ui::Image>()->sprite = "grey star";

  RunFor(0.45);
  EXPECT_FALSE(first.ActiveSelf()) << "the chain starts half a second after the result screen";
  RunFor(0.1);
  EXPECT_TRUE(first.ActiveSelf());
  EXPECT_EQ(first.GetComponent<engine::Animator>()->CurrentStateName(), "Star_IN");
  EXPECT_EQ(first.GetComponent<engine::ui::Image>()->sprite, ui->goldStar);
  EXPECT_TRUE(ui->IsInvoking("SecondStar"));

  RunFor(0.4);
  EXPECT_FALSE(ui->IsInvoking("SecondStar"));
  EXPECT_FALSE(ui->IsInvoking("ThirdStar")) << "an unearned star ends the chain";
  EXPECT_FALSE(second.ActiveSelf());
  EXPECT_FALSE(third.ActiveSelf());
}

TEST_F(HudProgress, AFullRunShowsTheThreeStarsInTurn) {
  StartLevel();
  EvenFrameAt(-101);
  // Result screen after 1 s, then the stars 0.5, 0.8 and 1.1 s after it; each delayed call may run
  // up to a frame late, so look between the moments.
  RunFor(1.6);
  GameObject* stars[] = {ui->firstStarGM.Get(), ui->secondStarGM.Get(), ui->thirdStarGM.Get()};
  EXPECT_TRUE(stars[0]->ActiveSelf());
  EXPECT_FALSE(stars[1]->ActiveSelf());
  RunFor(0.3);
  EXPECT_TRUE(stars[1]->ActiveSelf());
  EXPECT_FALSE(stars[2]->ActiveSelf());
  RunFor(0.3);
  for (GameObject* star : stars) {
    EXPECT_TRUE(star->ActiveInHierarchy());
    EXPECT_EQ(star->GetComponent<engine::Animator>()->CurrentStateName(), "Star_IN");
  }
}

class HudSaving : public HudRig {
 protected:
  // The file as another process would read it (a second store would tidy away the writer's files).
  bool OnDisk(const std::string& key, int value) {
    for (int i = 0; i < 5000; ++i) {
      const auto saved = nlohmann::json::parse(testing_support::ReadText(data / "prefs.json"), nullptr, false);
      if (saved.is_object() && saved.value(key, -1) == value) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
};

TEST_F(HudSaving, TheResultScreenPutsProgressOnDiskAtOnce) {
  // With a writer that would otherwise wait an hour, only the flush can bring the score to disk.
  prefs.StartBackgroundSaving(std::chrono::hours(1));
  StartLevel();
  const auto song = Settings::GetTargetTrack();
  ASSERT_TRUE(song);
  const std::string key = Keys::SongKey("HighScore", song->ID, song->Title);
  koreo->UpdateScores(9);
  ui->WinScreen();
  EXPECT_TRUE(OnDisk(key, 9));
  prefs.StopBackgroundSaving();
}
